/*
 * Keeps mesh vertices and index groups in Direct3D 8 buffers and draws them. Each geometry takes a
 * slot in a process-wide handle table when it is built and frees it when it is destroyed, clearing
 * the current-geometry pointer if that pointer names it. The indexed kind keeps a source copy of
 * its vertices, a working copy made on demand, and every group's indices in memory, so its device
 * buffers can be rebuilt from memory. ReleaseDeviceObjects drops them before a reset and
 * RestoreDeviceObjects re-creates and refills them. Draw binds the vertex buffer once, then issues
 * one indexed draw per group that has a buffer, stays inside the vertices and forms whole
 * triangles.
 */
#include "engine/geometry/Geometry.h"

#include <windows.h>
#include <d3d8.h>

#include <algorithm>
#include <cstring>

#include "engine/chunk/ChunkEnums.h"
#include "engine/chunk/VertexSize.h"
#include "engine/render/Renderer.h"

namespace {

// Set by SetCurrentGeometry and cleared by the destructor of the geometry it names, so it never
// outlives its object.
CGeometry* g_currentGeometry = nullptr;

// Both kinds of buffer are filled through discard locks, and default-pool buffers must be released
// before a device reset, hence the release and restore pair.
constexpr DWORD BUFFER_USAGE = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;

// Null when there is no current renderer or it has no device; every caller then skips its device
// work and the buffers stay null.
IDirect3DDevice8* GeometryDevice() {
    CRenderer* renderer = CRenderer::Current();
    return renderer ? renderer->GetDevice() : nullptr;
}

// Triangles a group of n indices draws; 0 for a count its primitive cannot
// draw (a list not a multiple of three, a strip under three, any fan).
UINT PrimitiveCount(int primitiveType, int n) {
    switch (primitiveType) {
    // For example, a list of 7 indices draws nothing and one of 9 draws 3 triangles; a strip of 5
    // indices draws 3.
    case PT_TRIANGLE_LIST: return n >= 3 && n % 3 == 0 ? UINT(n / 3) : 0;
    case PT_TRIANGLE_STRIP: return n >= 3 ? UINT(n - 2) : 0;
    default: return 0;
    }
}

// Draw calls this only after PrimitiveCount gave a nonzero count, so only lists and strips reach
// it.
D3DPRIMITIVETYPE D3dPrimitive(int primitiveType) {
    return primitiveType == PT_TRIANGLE_STRIP ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST;
}

// Nulls the pointer after releasing it, so a second call, or a call on a buffer never made, does
// nothing.
template <class T>
void ReleaseBuffer(T*& buffer) {
    if (buffer) {
        buffer->Release();
        buffer = nullptr;
    }
}

} // namespace

// A function-local static is built on first use, so any geometry registered before other statics
// are set up still finds the table.
HandleTable<CGeometry>& GeometryHandles() {
    static HandleTable<CGeometry> table;
    return table;
}

void SetCurrentGeometry(CGeometry* geometry) { g_currentGeometry = geometry; }
CGeometry* GetCurrentGeometry() { return g_currentGeometry; }

CGeometry::CGeometry(const char* name, uint32_t vertexMask)
    : CResource(name, RT_GEOMETRY),
      m_vertexMask(vertexMask),
      m_geometryType(GT_INDEXED),
      m_radius(-1.0f),
      m_centre{0.0f, 0.0f, 0.0f},
      m_doubleSided(true),
      m_translucent(false) {
    // Registered once the members above are set; the destructor releases this same slot index.
    m_geometryHandle = GeometryHandles().Register(this);
}

CGeometry::~CGeometry() {
    if (g_currentGeometry == this)
        g_currentGeometry = nullptr;
    GeometryHandles().Release(m_geometryHandle.index);
}

// Every scope gets this same object, so all instances share its buffers and vertices.
CGeometry* CGeometry::Instance(const char*) { return this; }

void CGeometry::SetBoundingSphere(float radius, float x, float y, float z) {
    m_radius = radius;
    m_centre[0] = x;
    m_centre[1] = y;
    m_centre[2] = z;
}

CIndexedGeometry::CIndexedGeometry(const char* name, uint32_t vertexMask, int vertexCount, const void* vertexData)
    : CGeometry(name, vertexMask),
      m_vertexSize(::GetVertexSize(vertexMask)),
      m_vertexCount(vertexCount > 0 ? vertexCount : 0),
      m_uploadCount(0),
      m_vertexBuffer(nullptr) {
    // Computed in size_t so that the byte count is not cut short by int arithmetic. A null
    // vertexData still leaves zeroed vertices of the full size.
    const size_t bytes = size_t(m_vertexSize) * size_t(m_vertexCount);
    m_source.assign(bytes, 0);
    if (vertexData && bytes)
        std::memcpy(m_source.data(), vertexData, bytes);
    // Every vertex is uploaded at first; CreateVertexBuffer sends them only if a device exists.
    m_uploadCount = m_vertexCount;
    CreateVertexBuffer();
}

// Calls this class's own release, so the buffers are freed before the base destructor gives up the
// handle slot.
CIndexedGeometry::~CIndexedGeometry() { CIndexedGeometry::ReleaseDeviceObjects(); }

void CIndexedGeometry::CreateVertexBuffer() {
    // Releases any previous buffer first, so a restore that follows no release does not leak the
    // old one.
    ReleaseBuffer(m_vertexBuffer);
    IDirect3DDevice8* device = GeometryDevice();
    const UINT bytes = UINT(m_vertexSize) * UINT(m_vertexCount);
    if (!device || bytes == 0)
        return;
    IDirect3DVertexBuffer8* buffer = nullptr;
    if (FAILED(device->CreateVertexBuffer(bytes, BUFFER_USAGE, 0, D3DPOOL_DEFAULT, &buffer)))
        buffer = nullptr;
    m_vertexBuffer = buffer;
    // Passing 0 keeps the current upload count, so a restore re-sends exactly as many vertices as
    // were last uploaded.
    UploadVertices(0);
}

// Until this is first called, uploads read the source copy directly.
uint8_t* CIndexedGeometry::GetWorkingVertices() {
    if (m_working.empty())
        m_working = m_source;
    return m_working.data();
}

// With 100 vertices, a count of 150 sets the upload count to 100, and a count of 0 keeps whatever
// was set before.
void CIndexedGeometry::UploadVertices(int count) {
    // Never more than the working copy holds; a count below 1 keeps the last.
    if (count > 0)
        m_uploadCount = std::min(count, m_vertexCount);
    if (!m_vertexBuffer || m_uploadCount <= 0)
        return;
    const UINT bytes = UINT(m_uploadCount) * UINT(m_vertexSize);
    BYTE* data = nullptr;
    // The discard lock abandons the old contents, so the whole upload range is rewritten; only the
    // first upload-count vertices are locked.
    if (FAILED(m_vertexBuffer->Lock(0, bytes, &data, D3DLOCK_DISCARD)) || !data)
        return;
    std::memcpy(data, (m_working.empty() ? m_source : m_working).data(), bytes);
    m_vertexBuffer->Unlock();
}

void CIndexedGeometry::FillIndexBuffer(Group& group) {
    ReleaseBuffer(group.buffer);
    IDirect3DDevice8* device = GeometryDevice();
    // Two bytes per 16-bit index. With no device or an empty group the buffer stays null, and Draw
    // skips that group.
    const UINT bytes = UINT(group.indices.size()) * 2;
    if (!device || bytes == 0)
        return;
    IDirect3DIndexBuffer8* buffer = nullptr;
    if (FAILED(device->CreateIndexBuffer(bytes, BUFFER_USAGE, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &buffer)) || !buffer)
        return;
    BYTE* data = nullptr;
    if (SUCCEEDED(buffer->Lock(0, bytes, &data, D3DLOCK_DISCARD)) && data) {
        std::memcpy(data, group.indices.data(), bytes);
        buffer->Unlock();
    }
    group.buffer = buffer;
}

void CIndexedGeometry::AddGroup(int primitiveType, int indexCount, const uint16_t* indices) {
    Group group;
    // A null pointer or a count below 1 makes an empty group, so the assign below copies nothing.
    group.indexCount = indexCount > 0 && indices ? indexCount : 0;
    group.drawCount = group.indexCount;
    group.primitiveType = primitiveType;
    group.indices.assign(indices, indices + group.indexCount);
    // An index past the vertices would have the device read beside them:
    // such a group keeps its place but never draws.
    group.valid = std::all_of(group.indices.begin(), group.indices.end(),
                              [this](uint16_t index) { return int(index) < m_vertexCount; });
    // Group has no member initialisers: the pointer must be null before FillIndexBuffer calls
    // ReleaseBuffer on it.
    group.buffer = nullptr;
    m_groups.push_back(std::move(group));
    // Filled after the push, so the buffer pointer lands in the stored element rather than in the
    // moved-from local.
    FillIndexBuffer(m_groups.back());
}

// A group index out of range is ignored. With 12 indices, a count of 20 becomes 12 and a count of
// -3 becomes 0.
void CIndexedGeometry::SetGroupDrawCount(int group, int count) {
    if (group < 0 || group >= (int)m_groups.size())
        return;
    Group& g = m_groups[group];
    g.drawCount = std::min(std::max(count, 0), g.indexCount);
}

int CIndexedGeometry::GetGroupCount() const { return (int)m_groups.size(); }

int CIndexedGeometry::GetGroupDrawCount(int group) const {
    return group >= 0 && group < (int)m_groups.size() ? m_groups[group].drawCount : 0;
}

// The stream stride is the vertex size. Each draw covers the uploaded vertices from index 0. A
// list whose draw count is not a multiple of three, such as 10, yields 0 primitives and is
// skipped.
void CIndexedGeometry::Draw() {
    IDirect3DDevice8* device = GeometryDevice();
    if (!device || !m_vertexBuffer || m_uploadCount <= 0)
        return;
    // Double-sided geometry turns culling off; otherwise triangles with clockwise winding are
    // culled.
    device->SetRenderState(D3DRS_CULLMODE, IsDoubleSided() ? D3DCULL_NONE : D3DCULL_CW);
    device->SetStreamSource(0, m_vertexBuffer, UINT(m_vertexSize));
    for (const Group& group : m_groups) {
        UINT primitives = PrimitiveCount(group.primitiveType, group.drawCount);
        if (!group.buffer || !group.valid || primitives == 0)
            continue;
        device->SetIndices(group.buffer, 0);
        device->DrawIndexedPrimitive(D3dPrimitive(group.primitiveType), 0, UINT(m_uploadCount), 0, primitives);
    }
}

// Re-creating the vertex buffer also re-uploads the vertices; each group is then refilled from its
// kept indices.
void CIndexedGeometry::RestoreDeviceObjects() {
    CreateVertexBuffer();
    for (Group& group : m_groups)
        FillIndexBuffer(group);
}

// Only the device buffers go; the source and working copies and the indices stay for the next
// restore.
void CIndexedGeometry::ReleaseDeviceObjects() {
    ReleaseBuffer(m_vertexBuffer);
    for (Group& group : m_groups)
        ReleaseBuffer(group.buffer);
}
