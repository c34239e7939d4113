/*
 * Builds and steps the configuration panel from one model instance. The constructor finds every
 * node by name plus the scope, hides the glyph templates and lists the names the model lacks. Open
 * shows the panel and restarts its clock. Each Update then scales the panel to the window, slides
 * it in, turns the pointer into menu coordinates, and hit-tests either the shown dialog or the
 * rows and buttons. It then lays out the money and percent as pooled glyph copies, queues them in
 * one walk and hides them again, and finally re-reads the row marks from the settings.
 */
#include "shell/menu/ConfigMenu.h"

#include <cmath>
#include <cstdio>

#include "engine/input/InputTypes.h"
#include "engine/input/Pointer.h"
#include "engine/resource/ResourceKind.h"
#include "engine/scene/ModelInstanceNode.h"
#include "engine/scene/Transform.h"
#include "shell/menu/MenuNumbers.h"
#include "shell/menu/MenuRows.h"
#include "shell/settings/Setting.h"

namespace {

constexpr float BUTTON_HALF_WIDTH = 55, BUTTON_HALF_HEIGHT = 16;
constexpr float QUIT_DIALOG_X = 70, QUIT_DIALOG_Y = 90;
constexpr float RESET_DIALOG_X = -45, RESET_DIALOG_Y = 90;

// Glyph kinds: the ten digits, then ',' and '.'.
constexpr int GLYPH_COMMA = 10, GLYPH_POINT = 11, GLYPH_COUNT = 12;
// Index 0 is the comma glyph (GLYPH_COMMA - 10) and index 1 the point glyph.
const char* const GLYPH_MARK_NAMES[2] = {"nKanma", "nConma"};

// Kinds 0 to 9 become "n" plus the digit, so 7 gives "n7"; kinds 10 and 11 take the two mark
// names; callers pass only 0 to 11.
std::string GlyphName(int glyph) {
    if (glyph < 10) {
        char name[8];
        std::snprintf(name, sizeof name, "n%d", glyph);
        return name;
    }
    return GLYPH_MARK_NAMES[glyph - 10];
}

// Sets a node's place in the menu plane and answers its name.
std::string Placed(const std::string& name, float x, float y) {
    // The menu plane's y goes to the node's Z translation. A node that is not found is left alone,
    // but its name is still returned, so a dialog is built either way.
    if (CTransform* t = ResolveMenuNode(FindMenuNode(name))) {
        t->SetChannelValue(CTransform::TC_TRANSLATION_X, x);
        t->SetChannelValue(CTransform::TC_TRANSLATION_Z, y);
    }
    return name;
}

// The panel's buttons, normal and hover face.
const char* const QUIT_NODES[2] = {"quit0", "quit1"};
const char* const INITIALIZE_NODES[2] = {"initialize0", "initialize1"};
const char* const OK_NODES[2] = {"ok0", "ok1"};
// A dialog's node, then its cancel and ok buttons' normal and hover faces.
const char* const QUIT_DIALOG_NODES[5] = {"dialogQuit", "Quit_cancelOFF", "Quit_cancelOVER", "Quit_okOFF",
                                          "Quit_okOVER"};
const char* const RESET_DIALOG_NODES[5] = {"dialogInitialize", "InitializecancelOFF", "InitializecancelOVER",
                                           "InitializeokOFF", "InitializeokOVER"};
const char* const UNIT_NODES[2] = {"nYen", "nPercent"};

CMenuButton PanelButton(const char* const (&nodes)[2], const std::string& scope) {
    return CMenuButton(nodes[0] + scope, nodes[1] + scope, BUTTON_HALF_WIDTH, BUTTON_HALF_HEIGHT);
}

CMenuDialog Dialog(const char* const (&nodes)[5], float x, float y, const std::string& scope) {
    std::vector<CMenuButton> buttons;
    // Button 0 takes the cancel faces (nodes 1 and 2) and button 1 the ok faces (nodes 3 and 4),
    // which is why Update treats a dialog answer of 1 as ok.
    for (int b = 0; b < 2; ++b)
        buttons.emplace_back(nodes[1 + 2 * b] + scope, nodes[2 + 2 * b] + scope, CMenuDialog::BUTTON_HALF_WIDTH,
                             CMenuDialog::BUTTON_HALF_HEIGHT);
    return CMenuDialog(Placed(nodes[0] + scope, x, y), buttons);
}

} // namespace

CConfigMenu::CConfigMenu(const char* name, ISetting& setting, CTransform* parent, CHandle lightSet,
                         const std::string& scope)
    : CConsoleObject(name),
      m_setting(setting),
      m_scope(scope),
      m_menuNode(std::make_unique<CModelInstanceNode>(CONFIG_MENU_MODEL, CONFIG_MENU_MODEL, RT_TRANSFORM, scope)),
      m_lightSet(lightSet),
      m_quit(PanelButton(QUIT_NODES, scope)),
      m_initialize(PanelButton(INITIALIZE_NODES, scope)),
      m_ok(PanelButton(OK_NODES, scope)),
      m_quitDialog(Dialog(QUIT_DIALOG_NODES, QUIT_DIALOG_X, QUIT_DIALOG_Y, scope)),
      m_resetDialog(Dialog(RESET_DIALOG_NODES, RESET_DIALOG_X, RESET_DIALOG_Y, scope)) {
    // Every use of the root in this file checks it for null first.
    CTransform* root = m_menuNode->GetRoot();
    if (root) {
        if (parent)
            parent->AddChild(root);
        root->SetTranslation(0, 0, MENU_Z);
        root->SetRotation(QUARTER_TURN, 0, 0);
        root->SetScale(100, 100, 100);
        root->SetLightSetTree(lightSet);
        // Built closed: Open makes it visible, and IsOpen reads this same visibility channel.
        root->SetVisible(0);
    }
    // One radio per row spec, in MENU_ROWS order, so m_rows[i] pairs with MENU_ROWS[i] in
    // SyncFromSettings and Update.
    for (const MenuRowSpec& row : MENU_ROWS) {
        std::vector<std::string> marks;
        for (int i = 0; i < row.count; ++i)
            marks.push_back(row.marks[i] + scope);
        m_rows.push_back(std::make_unique<CMenuRadio>(marks));
    }
    Placed(UNIT_NODES[0] + scope, UNIT_X, MONEY_Y);
    Placed(UNIT_NODES[1] + scope, UNIT_X, PERCENT_Y);
    // The glyph layer sits in the panel's own space, beside the templates.
    CTransform* layer = new CTransform(("MenuGlyphs" + scope).c_str());
    layer->SetVisible(0);
    // Without the panel node, the layer falls back to the root.
    if (CTransform* panel = ResolveMenuNode(FindMenuNode(CONFIG_MENU_MODEL + scope)))
        panel->AddChild(layer);
    else if (root)
        root->AddChild(layer);
    m_glyphLayer = layer->GetTransformHandle();
    m_glyphs.resize(GLYPH_COUNT);
    m_glyphUses.assign(GLYPH_COUNT, 0);
    // Each kind's pool starts with its template in slot 0, hidden; a template that is not found
    // still takes slot 0, and GlyphNode then answers null for that kind.
    for (int g = 0; g < GLYPH_COUNT; ++g) {
        CHandle node = FindMenuNode(GlyphName(g) + scope);
        SetMenuNodeVisible(node, false);
        m_glyphs[size_t(g)].push_back(node);
    }
    FindMissingNodes();
}

void CConfigMenu::FindMissingNodes() {
    // Names are gathered unscoped, and the scope is appended only at lookup and in the reported
    // name.
    std::vector<std::string> names = {CONFIG_MENU_MODEL};
    for (const MenuRowSpec& row : MENU_ROWS)
        names.insert(names.end(), row.marks, row.marks + row.count);
    for (const auto* nodes : {&QUIT_NODES, &INITIALIZE_NODES, &OK_NODES, &UNIT_NODES})
        names.insert(names.end(), *nodes, *nodes + 2);
    for (const auto* nodes : {&QUIT_DIALOG_NODES, &RESET_DIALOG_NODES})
        names.insert(names.end(), *nodes, *nodes + 5);
    for (int g = 0; g < GLYPH_COUNT; ++g)
        names.push_back(GlyphName(g));
    m_missing.clear();
    for (const std::string& name : names)
        if (!ResolveMenuNode(FindMenuNode(name + m_scope)))
            m_missing.push_back(name + m_scope);
}

CConfigMenu::~CConfigMenu() = default;

CTransform* CConfigMenu::GetMenuTransform() const { return m_menuNode->GetRoot(); }

// Zeroing m_openCount makes the next Update play the opening cue, and zeroing m_elapsed restarts
// the slide.
void CConfigMenu::Open(uint32_t money, float collectedRatio) {
    m_money = money;
    m_collectedRatio = collectedRatio;
    if (CTransform* root = GetMenuTransform())
        root->SetVisible(1);
    m_elapsed = 0;
    m_openCount = 0;
    SyncFromSettings();
}

bool CConfigMenu::IsOpen() const {
    CTransform* root = GetMenuTransform();
    // A missing root reads as closed.
    return root && root->GetChannelValue(CTransform::TC_VISIBLE) == 1.0f;
}

float CConfigMenu::GetScale() const { return float(m_setting.GetWidth()) * SCALE_PER_WIDTH; }

// Offsets from the window centre are divided by the scale in hundredths: at 640x480 the unit is 1,
// so the point (420, 240) becomes (100, 0); at 1280 wide the unit is 2 and the same offset halves.
void CConfigMenu::ScreenToMenu(float x, float y, float& menuX, float& menuY) const {
    const float unit = GetScale() * 0.01f;
    if (!(unit > 0.0f)) {
        // A window of no width has no menu plane: nothing lies inside it.
        menuX = menuY = INFINITY;
        return;
    }
    menuX = (x - float(m_setting.GetWidth()) / 2) / unit;
    menuY = (y - float(m_setting.GetHeight()) / 2) / unit;
}

bool CConfigMenu::ContainsPoint(int x, int y) const {
    float mx, my;
    ScreenToMenu(float(x), float(y), mx, my);
    return m_menuRect.Contains(mx, my);
}

void CConfigMenu::SyncFromSettings() {
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i]->Select(MENU_ROWS[i].get(m_setting));
}

bool CConfigMenu::Update(IMenuHost& host, float dt) {
    CTransform* root = GetMenuTransform();
    const float scale = GetScale();
    // The scale is reapplied every step, so a change of window width shows while the menu is open.
    if (root)
        root->SetScale(scale, scale, scale);
    if (m_openCount == 0) {
        host.PlayCue("open");
        ++m_openCount;
    }
    m_elapsed += dt;
    if (m_elapsed < OPENING_MS) {
        // t runs from -1 to 0, so the panel starts SLIDE_DISTANCE to the left and eases in. At 50
        // ms, t is -0.5 and x is -64000 * 0.25 = -16000. No input is read during the slide.
        const float t = (m_elapsed - OPENING_MS) / OPENING_MS;
        if (root)
            root->SetChannelValue(CTransform::TC_TRANSLATION_X, -SLIDE_DISTANCE * t * t);
        return true;
    }
    if (root)
        root->SetChannelValue(CTransform::TC_TRANSLATION_X, 0);

    // Without a pointer, the point stays at infinity and nothing is clicked, so no hit test
    // answers.
    float x = INFINITY, y = INFINITY;
    bool click = false, rightClick = false;
    if (CPointer* pointer = host.GetPointer()) {
        ScreenToMenu(float(pointer->GetAxis(PA_X).value), float(pointer->GetAxis(PA_Y).value), x, y);
        click = KeyPressed(pointer->GetButton(PB_LEFT));
        rightClick = KeyPressed(pointer->GetButton(PB_RIGHT));
    }

    // A shown dialog takes all input; the rows and panel buttons are not tested under it.
    if (m_quitDialog.IsShown()) {
        const int rc = m_quitDialog.HitTest(x, y, click);
        // Any answer or a right click closes the dialog. Only 1 (ok) confirms; anything else plays
        // the cancel cue.
        if (rc >= 0 || rightClick) {
            m_quitDialog.Hide();
            if (rc == 1) {
                host.PlayCue("kettei");
                if (root)
                    root->SetVisible(0);
                host.Wait(QUIT_WAIT_MS);
                return false;
            }
            host.PlayCue("cancel");
        }
    } else if (m_resetDialog.IsShown()) {
        const int rc = m_resetDialog.HitTest(x, y, click);
        if (rc >= 0 || rightClick) {
            m_resetDialog.Hide();
            if (rc == 1) {
                host.PlayCue("kettei");
                // Confirming only sets the clear mode, which SetClearMode saves at once.
                m_setting.SetClearMode(true);
            } else {
                host.PlayCue("cancel");
            }
        }
    } else {
        // Every row is tested against the same point and click; a hit row writes its index
        // straight to its setting.
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const int index = m_rows[i]->HitTest(x, y, click);
            if (index >= 0) {
                host.PlayCue("kettei");
                MENU_ROWS[i].set(m_setting, index);
            }
        }
        if (m_quit.HitTest(x, y, click) == 0) {
            host.PlayCue("kettei");
            m_quitDialog.Show();
        }
        if (m_initialize.HitTest(x, y, click) == 0) {
            host.PlayCue("kettei");
            m_resetDialog.Show();
        }
        // Ok hides the root but returns true, so IsOpen turns false while Update reports no quit.
        if (m_ok.HitTest(x, y, click) == 0) {
            host.PlayCue("kettei");
            if (root)
                root->SetVisible(0);
        }
    }

    // The per-kind counters restart each step, so the same copies are reused from slot 1 every
    // frame.
    m_glyphUses.assign(GLYPH_COUNT, 0);
    // Money above MENU_MONEY_LIMIT is shown as the limit.
    DrawMoney(MONEY_X, MONEY_Y, m_money < MENU_MONEY_LIMIT ? m_money : MENU_MONEY_LIMIT);
    DrawPercent(PERCENT_X, PERCENT_Y, m_collectedRatio * 100.0f);
    QueueGlyphs(host);
    // Re-read last, so the marks show what the settings hold after this step's sets, including a
    // refused or rolled-back value.
    SyncFromSettings();
    return true;
}

void CConfigMenu::DrawMoney(float x, float y, uint32_t money) { DrawGlyphString(x, y, FormatMoney(money)); }

void CConfigMenu::DrawPercent(float x, float y, float percent) { DrawGlyphString(x, y, FormatPercent(percent)); }

// Use n maps to pool slot n + 1. For use 2 with only the template present, copies are cloned until
// the pool holds 4 entries, and slot 3 is returned. Each copy is named "#" plus the pool size at
// its making, lit with the menu's light set, hidden and hung under the glyph layer. A missing
// template or layer, or a failed clone, answers null.
CTransform* CConfigMenu::GlyphNode(int glyph, size_t use) {
    std::vector<CHandle>& pool = m_glyphs[size_t(glyph)];
    CTransform* source = ResolveMenuNode(pool[0]);
    if (!source)
        return nullptr;
    CTransform* layer = ResolveMenuNode(m_glyphLayer);
    if (!layer)
        return nullptr;
    // Slot 0 keeps the template, which is never drawn itself.
    while (pool.size() <= use + 1) {
        CTransform* copy = source->Clone("#" + std::to_string(pool.size()));
        if (!copy)
            return nullptr;
        layer->AddChild(copy);
        copy->SetLightSetTree(m_lightSet);
        copy->SetVisible(0);
        pool.push_back(copy->GetTransformHandle());
    }
    return ResolveMenuNode(pool[use + 1]);
}

void CConfigMenu::DrawGlyphString(float x, float y, const std::string& text) {
    // Walks from the last character, so x is the right edge. For "1,234" at x 80, the 4 is centred
    // at 74, the 3 at 62, the 2 at 50, the comma at 41 and the 1 at 32. Other characters are
    // skipped and take no room.
    for (size_t i = text.size(); i-- > 0;) {
        const char c = text[i];
        int glyph;
        float width;
        if (c >= '0' && c <= '9') {
            glyph = c - '0';
            width = DIGIT_WIDTH;
        } else if (c == '.') {
            glyph = GLYPH_POINT;
            width = MARK_WIDTH;
        } else if (c == ',') {
            glyph = GLYPH_COMMA;
            width = MARK_WIDTH;
        } else {
            continue;
        }
        // The use counter and x both advance even when no node comes back, so later glyphs keep
        // their places.
        if (CTransform* node = GlyphNode(glyph, m_glyphUses[size_t(glyph)]++)) {
            node->SetChannelValue(CTransform::TC_TRANSLATION_X, x - width / 2);
            node->SetChannelValue(CTransform::TC_TRANSLATION_Z, y);
            node->SetVisible(1);
            m_shownGlyphs.push_back(node->GetTransformHandle());
        }
        x -= width;
    }
}

// One walk for all glyphs: it opens the frame's camera record itself, so
// that each glyph is placed and drawn against the indicator camera. A walk
// per glyph would leave all but the first on a record that is only filled
// after them.
void CConfigMenu::QueueGlyphs(IMenuHost& host) {
    CTransform* layer = ResolveMenuNode(m_glyphLayer);
    // The layer is visible only for the queue call, so copies are drawn only through this walk.
    if (layer && !m_shownGlyphs.empty()) {
        layer->SetVisible(1);
        host.QueueIndicatorTree(layer, true);
        layer->SetVisible(0);
    }
    // Hidden and forgotten after queuing, so each step starts from an empty shown list.
    for (CHandle glyph : m_shownGlyphs)
        SetMenuNodeVisible(glyph, false);
    m_shownGlyphs.clear();
}
