/*
 * Creates and owns the Direct3D 8 device, sets its fixed state and vertex shader constants, and
 * runs the parts of each frame. PaceFrame times the work and, when windowed, sleeps out the rest
 * of the frame period. RunUpdates runs the fixed steps and the draw lists. PresentFrame ends the
 * scene, sleeps the pacer's wait, presents, and begins and clears the next scene. The scene stays
 * begun between frames: the constructor and each successful mode change begin it, and the
 * destructor ends it. After a lost device, all device objects are released, ResetDevice re-runs
 * InitDevice with Reset in place of CreateDevice, and the objects are restored on success.
 */
#include "engine/render/Renderer.h"

#include <mmsystem.h>

#include "engine/anim/AnimChunkLoaders.h"
#include "engine/archive/TextureArchives.h"
#include "engine/core/FrameStamp.h"
#include "engine/core/Log.h"
#include "engine/geometry/GeometryChunkLoaders.h"
#include "engine/render/FormatTables.h"
#include "engine/render/FrameReport.h"
#include "engine/render/RenderHooks.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneChunkLoaders.h"
#include "engine/scene/Transform.h"

// Called when no device can be made or its main surfaces cannot be obtained; ResetDevice clears it
// during a reset, so a failed reset only shows in the return value.
DeviceFailureHandlerFn DeviceFailureHandler = nullptr;

// Frame periods in ms from 1000/60 to 1000/10; the constructor starts at index 0.
const float CRenderer::FRAME_PERIODS[FRAME_PERIOD_COUNT] = {16.6667f, 33.3333f, 50.0f, 66.6667f, 83.3333f, 100.0f};

namespace {

CRenderer* g_currentRenderer = nullptr;

// Streams unbound before a reset are capped here whatever the caps report, and are never fewer
// than one.
constexpr int STREAMS_UNBOUND_AT_MOST = 16;

// Vertex shader constants owned by the renderer.
constexpr DWORD C_WORLD_VIEW_PROJECTION = 0;
// Each matrix fills four consecutive registers, hence 0, 4 and 8; the vectors from 74 on take one
// register each.
constexpr DWORD C_VIEW_PROJECTION = 4;
constexpr DWORD C_PROJECTION = 8;
constexpr DWORD C_MODULATE = 74;
constexpr DWORD C_HALVES = 75;
constexpr DWORD C_ONES = 76;
constexpr DWORD C_ZEROS = 77;

// Used only for the log; a format missing from the table gets the fallback name.
const char* AdapterFormatName(D3DFORMAT format) {
    for (const AdapterFormatEntry& entry : ADAPTER_FORMATS)
        if (entry.format == format)
            return entry.name;
    return "D3DFMT_UNKNOWN";
}

} // namespace

CRenderer::CRenderer(HWND window, int width, int height, bool windowed, bool forceSoftware)
    : m_window(window),
      m_width(width),
      m_height(height),
      m_windowed(windowed),
      m_forceSoftware(forceSoftware) {
    m_d3d = CreateDirect3D(SDK_VERSION);
    InitDevice(); // a failure reaches the application through DeviceFailureHandler

    m_framePeriodIndex = 0;
    m_clearColor = CLEAR_COLOR;
    m_clearDepth = 1.0f;
    // The first frame's work and frame times are taken as one full period.
    m_lastWorkTime = m_lastFrameTime = FRAME_PERIODS[0];
    m_averageWorkTime = m_workTimeSum = 0;
    m_frameCount = 0;
    m_fixedStep.Reset();

    // Set before the resource manager, default textures and loaders are made, since code such as
    // the geometry device lookup finds the device through Current.
    g_currentRenderer = this;
    m_resourceManager = new CResourceManager();
    CurrentResourceManager = m_resourceManager;
    OpenTextureArchives();
    if (DefaultTextureMaker makeDefault = GetDefaultTextureMaker())
        makeDefault();
    RegisterSceneChunkHandlers();
    RegisterModelChunkHandlers();
    RegisterAnimChunkHandlers();
    CreateRootTransform();

    ClearStageCache();
    // Begins the first scene, so the first PresentFrame's EndScene has a scene to end.
    if (m_device)
        m_device->BeginScene();
    SetModulateColor(ColorRGBA(1, 1, 1, 1));
}

CRenderer::~CRenderer() {
    if (m_device)
        m_device->EndScene();
    ReleaseSurfaces();
    CloseTextureArchives();
    // The resource manager goes before the device is released, so resources it frees can still
    // release their device buffers.
    delete m_resourceManager;
    m_resourceManager = nullptr;
    if (m_device) {
        m_device->Release();
        m_device = nullptr;
    }
    if (m_d3d) {
        m_d3d->Release();
        m_d3d = nullptr;
    }
    if (g_currentRenderer == this)
        g_currentRenderer = nullptr;
}

void CRenderer::OnLoopStart() {}
int CRenderer::OnLoopEnd() { return 0; }
// A nonzero result makes RunUpdates post WM_CLOSE, so a renderer that does not override Update
// closes at its first fixed step.
int CRenderer::Update(float) { return -1; }

CRenderer* CRenderer::Current() { return g_currentRenderer; }

// Failed caps count as no vertex shader support. Hardware processing needs shader version 1.1 or
// higher and no forced software.
DWORD CRenderer::ChooseVertexProcessing(CLog& log) {
    D3DCAPS8 caps = {};
    if (FAILED(m_d3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps)))
        caps.VertexShaderVersion = 0;
    if (caps.VertexShaderVersion >= D3DVS_VERSION(1, 1) && !m_forceSoftware) {
        log.Printf("Use Hardware Processing\n");
        return D3DCREATE_HARDWARE_VERTEXPROCESSING;
    }
    log.Printf("Use Software Processing\n");
    return D3DCREATE_SOFTWARE_VERTEXPROCESSING;
}

// The four depth formats of a group, each tried with the device itself; the
// first accepted one wins.
bool CRenderer::TryDepthFormats(CLog& log, D3DPRESENT_PARAMETERS& params, DWORD behaviour, const char* adapterName,
                                int group) {
    for (const DepthFormatEntry& depth : DEPTH_FORMATS[group]) {
        params.AutoDepthStencilFormat = depth.format;
        log.Printf("Try [%s] [%s]...", adapterName, depth.name);
        HRESULT hr;
        if (m_resetting && m_device) {
            hr = m_device->Reset(&params);
        } else {
            IDirect3DDevice8* device = nullptr;
            hr = m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_window, behaviour, &params, &device);
            // A CreateDevice that reports success but gives no device counts as a failure; a new
            // device replaces and releases any old one.
            if (SUCCEEDED(hr) && device) {
                if (m_device)
                    m_device->Release();
                m_device = device;
            } else if (SUCCEEDED(hr)) {
                hr = E_FAIL;
            }
        }
        if (SUCCEEDED(hr))
            return true;
        log.Printf("Failed\n");
    }
    return false;
}

// Returns 0 on success, or -1 after calling the failure handler. Windowed mode tries the desktop
// format only; full screen tries each adapter format in table order.
int CRenderer::InitDevice() {
    CLog log;
    log.Open("init.log");
    // A Reset keeps nothing bound: the textures and buffers are about to be
    // released and re-created, and the stage cache must not skip re-binding.
    if (m_resetting && m_device)
        UnbindBeforeReset();
    ClearStageCache();
    // A new or reset device holds none of the camera's constants.
    m_cameraConstantsStale = true;

    // The windowed back buffer takes the desktop format with a discard swap; its size is left at
    // 0, so it follows the window.
    if (m_windowed) {
        log.Printf("Start Initial Window Mode...\n");
        D3DDISPLAYMODE desktop = {};
        if (!m_d3d || FAILED(m_d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) {
            log.Printf("Fail GetAdapterDisplayMode\n");
        } else {
            D3DPRESENT_PARAMETERS params = {};
            params.BackBufferFormat = desktop.Format;
            params.SwapEffect = D3DSWAPEFFECT_DISCARD;
            params.Windowed = TRUE;
            params.EnableAutoDepthStencil = TRUE;
            int group = FindDepthGroup(desktop.Format);
            if (group < 0) {
                log.Printf("Can't Find Suitable DepthMode\n");
            } else {
                DWORD behaviour = ChooseVertexProcessing(log);
                if (TryDepthFormats(log, params, behaviour, AdapterFormatName(desktop.Format), group))
                    return FinishInitDevice(log);
            }
        }
    } else {
        log.Printf("Start Initial FullScreen Mode...\n");
        if (m_d3d) {
            // The refresh rate is 60 only if a mode of exactly the requested size offers 60 Hz;
            // otherwise 0 leaves the rate to the default.
            UINT refreshRate = 0;
            UINT modeCount = m_d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT);
            for (UINT i = 0; i < modeCount; ++i) {
                D3DDISPLAYMODE mode = {};
                if (FAILED(m_d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &mode)))
                    continue;
                if ((int)mode.Width == m_width && (int)mode.Height == m_height && mode.RefreshRate == 60) {
                    refreshRate = 60;
                    break;
                }
            }
            for (const AdapterFormatEntry& adapter : ADAPTER_FORMATS) {
                // A negative depth group ends the list of formats tried.
                if (adapter.depthGroup < 0)
                    break;
                D3DPRESENT_PARAMETERS params = {};
                params.BackBufferWidth = m_width;
                params.BackBufferHeight = m_height;
                params.BackBufferFormat = adapter.format;
                params.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
                params.Windowed = FALSE;
                params.EnableAutoDepthStencil = TRUE;
                params.FullScreen_RefreshRateInHz = refreshRate;
                DWORD behaviour = ChooseVertexProcessing(log);
                if (TryDepthFormats(log, params, behaviour, adapter.name, adapter.depthGroup))
                    return FinishInitDevice(log);
            }
        }
    }

    log.Printf("Init Failed\n");
    if (DeviceFailureHandler)
        DeviceFailureHandler();
    return -1;
}

// Sets fixed state: no culling, source-alpha blending, alpha taken from diffuse times texture, and
// no filtering.
int CRenderer::FinishInitDevice(CLog& log) {
    log.Printf("Success\n");
    log.Printf("Init Success\n");
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    m_device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_NONE);
    m_device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_NONE);
    m_device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
    m_device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    SetRendererConstants();

    // The main target and depth surfaces are kept so RestoreRenderTarget can go back to them; if
    // either cannot be obtained, both are released and the failure is reported.
    ReleaseSurfaces();
    if (SUCCEEDED(m_device->GetDepthStencilSurface(&m_mainDepth)) &&
        SUCCEEDED(m_device->GetRenderTarget(&m_mainTarget)))
        return 0;
    ReleaseSurfaces();
    log.Printf("Init Failed\n");
    if (DeviceFailureHandler)
        DeviceFailureHandler();
    return -1;
}

void CRenderer::SetRendererConstants() {
    const float ones[4] = {1, 1, 1, 1};
    const float zeros[4] = {0, 0, 0, 0};
    const float halves[4] = {0, 0.5f, 1, 2};
    m_device->SetVertexShaderConstant(C_ONES, ones, 1);
    m_device->SetVertexShaderConstant(C_ZEROS, zeros, 1);
    m_device->SetVertexShaderConstant(C_HALVES, halves, 1);
}

void CRenderer::UnbindBeforeReset() {
    for (int stage = 0; stage < TEXTURE_STAGES; ++stage)
        m_device->SetTexture(stage, nullptr);
    D3DCAPS8 caps = {};
    // Failed caps mean one stream; otherwise MaxStreams, clamped to between 1 and 16.
    int streams = SUCCEEDED(m_device->GetDeviceCaps(&caps)) ? (int)caps.MaxStreams : 1;
    if (streams < 1)
        streams = 1;
    if (streams > STREAMS_UNBOUND_AT_MOST)
        streams = STREAMS_UNBOUND_AT_MOST;
    for (int stream = 0; stream < streams; ++stream)
        m_device->SetStreamSource(stream, nullptr, 0);
    m_device->SetIndices(nullptr, 0);
}

void CRenderer::ReleaseSurfaces() {
    if (m_mainTarget) {
        m_mainTarget->Release();
        m_mainTarget = nullptr;
    }
    if (m_mainDepth) {
        m_mainDepth->Release();
        m_mainDepth = nullptr;
    }
}

// Forgetting the bound textures makes the next SetTexture bind again, even for the same texture.
void CRenderer::ClearStageCache() {
    for (CTexture*& texture : m_stageTextures)
        texture = nullptr;
}

// The main surfaces are released before the reset. The flag makes InitDevice unbind everything and
// Reset the existing device. The handler is restored afterwards whatever the result.
int CRenderer::ResetDevice() {
    ReleaseSurfaces();
    m_resetting = true;
    DeviceFailureHandlerFn handler = DeviceFailureHandler;
    DeviceFailureHandler = nullptr;
    int result = InitDevice();
    m_resetting = false;
    DeviceFailureHandler = handler;
    return result;
}

// The scene ends and every device object is released before the reset. On failure it returns at
// once, leaving objects unrestored and no scene begun.
int CRenderer::ChangeMode(int width, int height, bool windowed) {
    m_width = width;
    m_height = height;
    m_windowed = windowed;
    if (m_device)
        m_device->EndScene();
    ReleaseAllDeviceObjects();
    int result = ResetDevice();
    if (result < 0)
        return result;
    RestoreAllDeviceObjects();
    SetModulateColor(ColorRGBA(1, 1, 1, 1));
    m_clearColor = CLEAR_COLOR;
    m_clearDepth = 1.0f;
    m_device->BeginScene();
    return 0;
}

// Marking the camera constants stale makes the next SetWorld upload projection and view-projection
// again.
void CRenderer::SetProjection(const CMatrix& matrix) {
    m_projection = matrix;
    m_cameraConstantsStale = true;
}

void CRenderer::SetView(const CMatrix& matrix) {
    m_view = matrix;
    m_cameraConstantsStale = true;
}

// World-view-projection is uploaded at every call; projection and view-projection only while
// stale. Without a device only the matrix is stored.
void CRenderer::SetWorld(const CMatrix& matrix) {
    m_world = matrix;
    if (!m_device)
        return;
    // Kept in a local because the flag is cleared only after the last camera constant is uploaded.
    const bool uploadCamera = m_cameraConstantsStale;
    if (uploadCamera) {
        CMatrix projection = m_projection;
        projection.Transpose();
        m_device->SetVertexShaderConstant(C_PROJECTION, &projection, 4);
    }
    CMatrix worldView, worldViewProjection;
    m_view.PreMultiply(worldView, m_world);
    m_projection.PreMultiply(worldViewProjection, worldView);
    worldViewProjection.Transpose();
    m_device->SetVertexShaderConstant(C_WORLD_VIEW_PROJECTION, &worldViewProjection, 4);
    if (uploadCamera) {
        CMatrix viewProjection;
        m_projection.PreMultiply(viewProjection, m_view);
        viewProjection.Transpose();
        m_device->SetVertexShaderConstant(C_VIEW_PROJECTION, &viewProjection, 4);
        m_cameraConstantsStale = false;
    }
}

// Stages out of range are ignored. Rebinding the texture already cached, or unbinding an empty
// stage, does nothing. Without a binder the cache is left unchanged.
void CRenderer::SetTexture(int stage, CTexture* texture) {
    if (stage < 0 || stage >= TEXTURE_STAGES)
        return;
    if (texture) {
        if (m_stageTextures[stage] == texture)
            return;
        TextureStageBinder bind = GetTextureStageBinder();
        if (!bind)
            return;
        bind(texture, stage);
        m_stageTextures[stage] = texture;
    } else {
        if (!m_stageTextures[stage])
            return;
        if (m_device)
            m_device->SetTexture(stage, nullptr);
        m_stageTextures[stage] = nullptr;
    }
}

CTexture* CRenderer::GetStageTexture(int stage) const {
    return stage >= 0 && stage < TEXTURE_STAGES ? m_stageTextures[stage] : nullptr;
}

// Does nothing unless drawing went to an offscreen target; otherwise rebinds the main surfaces and
// clears them with the current clear values.
void CRenderer::RestoreRenderTarget() {
    if (!m_offscreenTarget || !m_device)
        return;
    m_device->SetRenderTarget(m_mainTarget, m_mainDepth);
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, m_clearColor, m_clearDepth, 0);
}

void CRenderer::SetModulateColor(const ColorRGBA& color) {
    if (!m_device)
        return;
    const float value[4] = {color.r, color.g, color.b, color.a};
    m_device->SetVertexShaderConstant(C_MODULATE, value, 1);
}

// All three restart together, so the fixed steps, pacer and frame timer measure from the same
// moment.
void CRenderer::ResetFrameTimer() {
    m_fixedStep.Reset();
    m_presentPacer.Reset();
    m_frameTimer.Reset();
}

void CRenderer::PaceFrame() {
    float work = m_frameTimer.Elapsed();
    m_lastWorkTime = work;
    ++m_frameCount;
    m_workTimeSum += work;
    // The average is refreshed every 60 frames, after which the sum and count restart.
    if (m_frameCount % 60 == 0) {
        m_averageWorkTime = m_workTimeSum / (float)m_frameCount;
        m_workTimeSum = 0;
        m_frameCount = 0;
    }
    float period = GetFramePeriod();
    // Sleep takes whole ms, truncated: with a period of 16.6667 and 5.2 ms of work it sleeps 11.
    // Full screen never sleeps here.
    if (m_windowed && work < period)
        Sleep((DWORD)(period - work));
    // The frame time includes the sleep; the timer then restarts for the next frame's work.
    m_lastFrameTime = m_frameTimer.Elapsed();
    m_frameTimer.Reset();
}

void CRenderer::RunUpdates() {
    // Each fixed update is timed for the report; a nonzero result asks the window to close instead
    // of stopping the pass.
    m_fixedStep.RunPass(m_lastFrameTime, GetFramePeriod(), m_firstUpdate, [this](float step) {
        const double start = FrameReportClockMs();
        const int result = Update(step);
        NoteUpdateTime(FrameReportClockMs() - start);
        if (result != 0)
            PostMessageA(m_window, WM_CLOSE, 0, 0);
    });
    if (DrawListPass renderAll = GetDrawListPass())
        renderAll();
    AdvanceFrameStamp();
    // The last draw list drew into a texture: the console and the next
    // frame go to the screen.
    if (m_offscreenTarget) {
        RestoreRenderTarget();
        m_offscreenTarget = nullptr;
    }
}

void CRenderer::BeginAndClear() {
    m_device->BeginScene();
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, m_clearColor, m_clearDepth, 0);
}

void CRenderer::PresentFrame() {
    if (!m_device)
        return;
    m_device->EndScene();
    // A device behind by its frame latency makes Present spin; sleeping for
    // the wait it showed lately leaves the processor to the device.
    if (const DWORD wait = HoldPresentWait() ? 0 : (DWORD)m_presentPacer.GetWait())
        Sleep(wait);
    // Only Present itself is timed, not the sleep before it; the time reaches the pacer and the
    // report even when Present fails.
    LARGE_INTEGER before, after, frequency;
    QueryPerformanceCounter(&before);
    const HRESULT presented = m_device->Present(nullptr, nullptr, nullptr, nullptr);
    QueryPerformanceCounter(&after);
    if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) {
        const double presentMs = double(after.QuadPart - before.QuadPart) * 1000.0 / double(frequency.QuadPart);
        m_presentPacer.NotePresent(float(presentMs));
        NotePresentTime(presentMs);
    }
    // Only presents that succeed count as frames in the report.
    if (SUCCEEDED(presented))
        NoteFramePresented();
    if (FAILED(presented)) {
        const HRESULT level = m_device->TestCooperativeLevel();
        // Unsigned subtraction gives the right interval even across the millisecond counter's
        // wrap.
        const DWORD sinceFailure = ClockMs() - m_resetFailedAt;
        if (level == D3DERR_DEVICENOTRESET && m_resetFailed && sinceFailure < RESET_RETRY_MS) {
            // A reset failed lately: wait for the user (who may switch away
            // or quit) or for the next try, rather than try at every pass.
            WaitForMessage(RESET_RETRY_MS - sinceFailure);
        } else if (level == D3DERR_DEVICENOTRESET) {
            if (m_deviceLostCallback)
                m_deviceLostCallback(1);
            m_device->EndScene();
            ReleaseAllDeviceObjects();
            // A reset that fails is tried again later, with the other windows
            // left as the callback put them: told "still lost", they would
            // come back and be minimised again at every try.
            m_resetFailed = ResetDevice() != 0;
            // After a success the objects and clear values are restored; after a failure the time
            // is kept for the retry delay above.
            if (m_resetFailed) {
                m_resetFailedAt = ClockMs();
            } else {
                RestoreAllDeviceObjects();
                m_clearColor = CLEAR_COLOR;
                m_clearDepth = 1.0f;
                SetModulateColor(ColorRGBA(1, 1, 1, 1));
                // The scene is begun below, once.
            }
        } else {
            // Only a device that is still lost puts the other windows back; a
            // device that answers it works, or fails another way, is left be.
            if (level == D3DERR_DEVICELOST && m_deviceLostCallback)
                m_deviceLostCallback(0);
            // Such presents fail at once, and full screen has no pacing sleep:
            // wait out a frame period (or until a message comes) rather than
            // spin, stepping the world at every turn.
            if (!m_windowed)
                WaitForMessage((DWORD)GetFramePeriod());
        }
    }
    // Runs on every path, failures included, so the next PresentFrame's EndScene always follows a
    // BeginScene.
    BeginAndClear();
}

// The multimedia timer in ms; it wraps about every 49.7 days, which the unsigned differences
// absorb.
DWORD CRenderer::ClockMs() const { return timeGetTime(); }

// Returns once any message arrives in the queue or after ms milliseconds, whichever comes first;
// no handles are waited on.
void CRenderer::WaitForMessage(DWORD ms) { MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT); }
