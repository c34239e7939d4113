/*
 * Checks the media builder's output: the white texture and font table decode as 24-bit TGAs with
 * the expected texels, and each window mask is a symmetric, hole-free rounded shape on the pure
 * green key. Each clipped window size's mask must hold both the show's panel and the open menu's
 * panel without any cut pixel. The builder's files, once packed through the manifest, must come
 * back byte for byte from the engine's archive reader. Two separate builds must give identical
 * files. The panel test swaps in its own resource registry for its lifetime, and restores the
 * previous one afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/archive/ArchiveKey.h"
#include "engine/archive/ArchiveTable.h"
#include "engine/archive/DataArchive.h"
#include "tests/engine/archive/ArchiveFixture.h"
#include "engine/bitmap/BmpImage.h"
#include "character/show/TvShowLayout.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/Transform.h"
#include "shell/menu/ConfigMenu.h"
#include "shell/settings/WindowSizeTable.h"
#include "tests/shell/support/FakeSetting.h"
#include "tools/media/BitmapFont.h"
#include "tools/media/ImageWriters.h"
#include "tools/media/MediaContent.h"
#include "tools/packer/ArchivePacker.h"
#include "tools/packer/Manifest.h"
#include "tests/tools/media/TestTga.h"

namespace {

TEST(MediaContent, WhiteTextureIsOpaqueWhite) {
    std::vector<uint8_t> bytes = EncodeTga(PaintWhiteTexture(), false);
    TestTga image;
    ASSERT_TRUE(ReadTestTga(bytes, image));
    EXPECT_EQ(image.bits, 24) << "an alpha channel would make every untextured shader translucent";
    EXPECT_GT(image.width * image.height, 0);
    for (const Rgba& p : image.pixels)
        ASSERT_EQ(p, RGBA_WHITE);
}

// Each character's 16 × 16 cell holds its doubled glyph, white on black,
// centred across the cell; every other cell is black.
TEST(MediaContent, FontTableHoldsEveryPrintableCharacterInItsCell) {
    std::vector<uint8_t> bytes = EncodeTga(PaintFontTable(), false);
    TestTga table;
    ASSERT_TRUE(ReadTestTga(bytes, table));
    ASSERT_EQ(table.width, 256);
    ASSERT_EQ(table.height, 256);
    EXPECT_EQ(table.bits, 24);
    for (int code = 0; code < 256; ++code) {
        // Codes fill the 256 × 256 table row by row, 16 cells a row; for example 'A' (65) sits at
        // cell column 1, row 4, so its cell starts at (16, 64).
        const int cx = (code % 16) * 16, cy = (code / 16) * 16;
        const bool printable = code >= ' ' && code <= '~';
        std::vector<uint8_t> glyph = GlyphMask(char(code), 2, true);
        int inked = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                Rgba texel = table.At(cx + x, cy + y);
                bool white = texel == RGBA_WHITE;
                ASSERT_TRUE(white || texel == RGBA_BLACK) << code;
                // The mask is 10 columns wide per row, so columns 3 to 12 of the cell hold the
                // glyph; this leaves three black columns on each side, and every other pixel must
                // be black.
                bool expected = printable && x >= 3 && x < 13 && glyph[size_t(y) * 10 + size_t(x - 3)];
                ASSERT_EQ(white, expected) << "code " << code << " at " << x << "," << y;
                inked += white;
            }
        // Printable codes other than the space must ink at least one texel, while the space and
        // every code outside ' '..'~' must ink none.
        EXPECT_EQ(inked > 0, printable && code != ' ') << code;
    }
}

// Facts gathered in one pass over a decoded mask; the flags start true and are only ever cleared,
// and the bounds describe the non-key (window) pixels.
struct MaskFacts {
    int size;
    int width, height, bits;
    bool onlyKeyOrWindow = true;
    bool singleRunPerRow = true;
    bool symmetric = true;
    bool cameraZoneInside = true;
    int minX, maxX, minY, maxY;
};

MaskFacts Inspect(int size, const std::vector<uint8_t>& bytes) {
    // Value-initialising zeroes width, height and bits, so a mask that fails to parse or is not
    // 24-bit shows up in the test as a wrong size or depth.
    MaskFacts f{};
    f.size = size;
    // The bounds start inverted (minimum at size, maximum at -1), so a mask with no window pixel
    // at all fails every edge check.
    f.minX = f.minY = size;
    f.maxX = f.maxY = -1;
    f.onlyKeyOrWindow = f.singleRunPerRow = f.symmetric = f.cameraZoneInside = true;
    BmpView view;
    if (ParseBmp(bytes.data(), bytes.size(), true, view) != BMP_OK)
        return f;
    f.width = view.width;
    f.height = view.height;
    f.bits = view.bitCount;
    if (view.bitCount != 24)
        return f;
    auto isKey = [&](int x, int y) {
        // BMP rows are stored bottom first, so the row index is flipped to make y = 0 the top row.
        const uint8_t* p = view.Row(view.height - 1 - y) + x * 3;
        return p[0] == 0 && p[1] == 255 && p[2] == 0;
    };
    auto nearKey = [&](int x, int y) {
        const uint8_t* p = view.Row(view.height - 1 - y) + x * 3;
        // Strongly green but not exactly the key: a blended pixel between key and window, which
        // would show as a green fringe.
        return p[1] > 200 && p[0] < 60 && p[2] < 60;
    };
    // The camera circle is centred on the mask with radius 0.35 of its size; for size 640 that is
    // a centre of 320 and a radius of 224.
    const float c = size * 0.5f, camera = size * 0.35f;
    for (int y = 0; y < view.height; ++y) {
        int runs = 0;
        for (int x = 0; x < view.width; ++x) {
            bool key = isKey(x, y);
            if (!key && nearKey(x, y))
                f.onlyKeyOrWindow = false;
            // A pixel must agree with its left-right mirror and its top-bottom mirror.
            if (key != isKey(view.width - 1 - x, y) || key != isKey(x, view.height - 1 - y))
                f.symmetric = false;
            if (!key) {
                // A run starts at a window pixel at the left edge or just after a key pixel, so
                // two runs in one row mean a hole or a separate piece.
                runs += x == 0 || isKey(x - 1, y);
                f.minX = std::min(f.minX, x), f.maxX = std::max(f.maxX, x);
                f.minY = std::min(f.minY, y), f.maxY = std::max(f.maxY, y);
            } else if (std::hypot(x + 0.5f - c, y + 0.5f - c) <= camera) {
                f.cameraZoneInside = false;
            }
        }
        if (runs > 1)
            f.singleRunPerRow = false;
    }
    return f;
}

// The masks: 24-bit BMPs of their size, green outside, a single rounded
// shape reaching the middle of each edge with its corners cut, the camera
// circle of 0.35 inside it, and no pixel half way between key and window.
TEST(MediaContent, WindowMasksAreCleanRoundedShapesOnTheGreenKey) {
    for (int size : WINDOW_MASK_SIZES) {
        SCOPED_TRACE(size);
        MaskFacts f = Inspect(size, EncodeBmp24(PaintWindowMask(size)));
        EXPECT_EQ(f.width, size);
        EXPECT_EQ(f.height, size);
        EXPECT_EQ(f.bits, 24);
        EXPECT_TRUE(f.onlyKeyOrWindow);
        EXPECT_TRUE(f.singleRunPerRow) << "no holes or separate pieces";
        EXPECT_TRUE(f.symmetric);
        EXPECT_TRUE(f.cameraZoneInside);
        EXPECT_EQ(f.minX, 0);
        EXPECT_EQ(f.maxX, size - 1);
        EXPECT_EQ(f.minY, 0);
        EXPECT_EQ(f.maxY, size - 1);
        CCanvas mask = PaintWindowMask(size);
        // The window must touch the middle of the top edge and of the left edge; the symmetry
        // check carries this over to the other two edges.
        EXPECT_NE(mask.Get(size / 2, 0), MASK_KEY);
        EXPECT_NE(mask.Get(0, size / 2), MASK_KEY);
        // Rounded, not square: each corner is cut along its diagonal, and
        // the edges leave the window's edges well before the corners.
        for (int k = 0; k <= int(size * 0.02); ++k)
            EXPECT_EQ(mask.Get(k, k), MASK_KEY) << k;
        // For size 800, the first 64 pixels of the top row and of the left column must be key,
        // starting from the corner.
        for (int x = 0; x < int(size * 0.08); ++x) {
            EXPECT_EQ(mask.Get(x, 0), MASK_KEY) << x;
            EXPECT_EQ(mask.Get(0, x), MASK_KEY) << x;
        }
    }
}

// Counts, for one clipped window size, the points of a panel and those of
// them that the window's mask leaves outside the window (on the key colour).
struct PanelCut {
    // cut counts the panel's points that lie on the key colour; firstX and firstY keep the first
    // such point, so a failure can say where the cut begins.
    long inside = 0, cut = 0;
    int firstX = -1, firstY = -1;
};

// The show's panel where the show places it, and the open menu's panel
// where the menu takes its clicks (its drawn panel: the indicator camera
// draws 100 units a pixel and the menu scales itself to the window), each lie
// wholly inside the mask of every clipped window size.
TEST(MediaContent, WindowMasksHoldTheShowAndTheMenuPanelsWhole) {
    // The menu's nodes join a registry of the test's own.
    struct Scene {
        CResourceManager registry;
        // This default initialiser runs before the constructor body, so it captures the previous
        // manager before the registry replaces it; the destructor then clears the default parent
        // before putting that manager back.
        CResourceManager* saved = CurrentResourceManager;
        Scene() {
            CurrentResourceManager = &registry;
            SetDefaultParent(nullptr);
            SetDefaultParent(CreateRootTransform());
        }
        ~Scene() {
            SetDefaultParent(nullptr);
            CurrentResourceManager = saved;
        }
    } scene;
    for (size_t i = 0; i < std::size(CLIP_WINDOW_WIDTHS); ++i) {
        const int width = CLIP_WINDOW_WIDTHS[i], height = CLIP_WINDOW_HEIGHTS[i];
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        ASSERT_EQ(width, height) << "the masks are square";
        const std::vector<uint8_t> bytes = EncodeBmp24(PaintWindowMask(width));
        BmpView view;
        ASSERT_EQ(ParseBmp(bytes.data(), bytes.size(), true, view), BMP_OK);
        ASSERT_EQ(view.width, width);
        ASSERT_EQ(view.height, height);
        auto isKey = [&](int x, int y) {
            const uint8_t* p = view.Row(view.height - 1 - y) + x * 3;
            return p[0] == 0 && p[1] == 255 && p[2] == 0;
        };

        // The show's panel must cover exactly 320 × 240 pixels of the window, as checked below.
        const TvShowPlacement tv = PlaceTvShow(false, 0, width, height);
        FakeSetting setting(width, height);
        CTransform* indicatorRoot = new CTransform("indicatorRoot");
        CConfigMenu menu("menu", setting, indicatorRoot, CHandle(), "::the");
        PanelCut show, panel;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool key = isKey(x, y);
                // Both panels are tested against the same key lookup; each pair points at the
                // counter it updates.
                for (auto [on, cut] : {std::pair{IsOnTvPanel(x, y, width, height, tv), &show},
                                       std::pair{menu.ContainsPoint(x, y), &panel}}) {
                    if (!on)
                        continue;
                    ++cut->inside;
                    // The post-increment makes the test true only for the first cut point, so that
                    // point's coordinates are kept.
                    if (key && cut->cut++ == 0)
                        cut->firstX = x, cut->firstY = y;
                }
            }
        EXPECT_EQ(show.inside, 320 * 240);
        EXPECT_EQ(show.cut, 0) << 100.0 * double(show.cut) / double(show.inside) << " % of the show's panel, from ("
                               << show.firstX << ", " << show.firstY << ")";
        const MenuRect& r = menu.GetMenuRect();
        // The menu rectangle is in indicator units at 100 a pixel, scaled to the window; for an
        // 800 window the panel should be 480 × 400 pixels.
        const double unit = menu.GetScale() * 0.01, w = (r.x1 - r.x0) * unit, h = (r.y1 - r.y0) * unit;
        // The panel the menu draws: 0.6 by 0.5 of the window's width.
        EXPECT_NEAR(w, 0.6 * width, 0.01);
        EXPECT_NEAR(h, 0.5 * width, 0.01);
        // The allowed error of 2(w + h) pixels absorbs edge pixels gained or lost by rounding
        // along the rectangle's border; for 480 × 400 that is 1760.
        EXPECT_NEAR(double(panel.inside), w * h, 2.0 * (w + h)) << "the menu's panel in window pixels";
        EXPECT_EQ(panel.cut, 0) << 100.0 * double(panel.cut) / double(panel.inside) << " % of the menu's panel, from ("
                                << panel.firstX << ", " << panel.firstY << ")";
    }
}

// The builder's files, packed through its manifest, are served by the
// engine's archive under the keys the program asks for.
using MediaPacking = DataFolderTest;

TEST_F(MediaPacking, ManifestPacksIntoTheTextureAndClipperArchives) {
    // folder comes from DataFolderTest; the content is built into its own subfolder, and the
    // packed archives and table source are written beside it.
    std::string content = (folder / "content").string();
    std::string error;
    ASSERT_TRUE(BuildMediaContent(content, error)) << error;
    ArchiveInputs inputs = EmptyArchiveInputs();
    ASSERT_TRUE(ReadManifest(content + "/media.manifest", inputs, error)) << error;
    std::vector<PackedArchive> packed;
    ASSERT_TRUE(PackAllArchives(inputs, folder.string(), (folder / "table.cpp").string(), error, &packed)) << error;
    struct Expect {
        int kind;
        const char* path;
        const char* file;
    };
    const Expect expects[] = {
        {AK_TEXTURE, "model/common/whiteTex.TGA", "whiteTex.TGA"},
        {AK_TEXTURE, "fontTable.TGA", "fontTable.TGA"},
        {AK_CLIPPER, "clipper/clipper_640_640.bmp", "clipper_640_640.bmp"},
        {AK_CLIPPER, "clipper/clipper_800_800.bmp", "clipper_800_800.bmp"},
        {AK_CLIPPER, "clipper/clipper_1200_1200.bmp", "clipper_1200_1200.bmp"},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.path);
        // Each kind is read from its slot 0 archive, opened the way the engine opens it: file
        // name, key and the directory rows the packer produced.
        const PackedArchive& archive = packed[size_t(ArchiveSlot(e.kind, 0))];
        std::vector<ArchiveEntryRow> rows = DirectoryRows(archive);
        CDataArchive reader({archive.fileName.c_str(), archive.key, rows.data()});
        ArchiveEntry entry = reader.GetEntry(e.path);
        std::vector<uint8_t> expected;
        ASSERT_TRUE(ReadWholeFile(content + "/" + e.file, expected));
        ASSERT_NE(entry.data, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(entry.data, entry.data + entry.size), expected);
    }
    // Exactly three clipper rows: one for each mask size listed above.
    EXPECT_EQ(packed[size_t(ArchiveSlot(AK_CLIPPER, 0))].rows.size(), 3u);
    // The key is the upper-cased file name without the "clipper/" folder and the ".bmp" extension.
    EXPECT_EQ(MakeArchiveKey("clipper/clipper_800_800.bmp"), "CLIPPER_800_800");
}

TEST_F(MediaPacking, BuildsRepeatByteForByte) {
    std::string error;
    std::string a = (folder / "a").string(), b = (folder / "b").string();
    ASSERT_TRUE(BuildMediaContent(a, error)) << error;
    ASSERT_TRUE(BuildMediaContent(b, error)) << error;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(a)) {
        std::vector<uint8_t> first, second;
        ASSERT_TRUE(ReadWholeFile(entry.path().string(), first));
        ASSERT_TRUE(ReadWholeFile(b + "/" + entry.path().filename().string(), second));
        EXPECT_EQ(first, second) << entry.path();
        ++files;
    }
    // The build writes six files, and each must match its twin from the other folder byte for
    // byte.
    EXPECT_EQ(files, 6);
    // A folder that cannot be created must make the build fail and leave a message.
    EXPECT_FALSE(BuildMediaContent("/proc/no-such-folder/media", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
