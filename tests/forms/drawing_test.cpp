// System.Drawing painted by scripts into real pixels: Graphics on a Bitmap fills, outlines,
// draws lines, text and other images, and the script reads the pixels back with GetPixel (and
// the test through the image itself); images saved and read again in each format; the errors
// GDI+ gives for bad pixels, missing and broken files and disposed images.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "host/dotnet/forms/FormsTypes.h"
#include "host/dotnet/forms/ImageObject.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace dotnet;

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        forms::install_forms_types();
        ASSERT_TRUE(folder.isValid());
        run(L"global folder = @\"" + folder.path().toStdWString() +
            L"\"\n"
            L"global colors = dotNetClass \"System.Drawing.Color\"\n"
            L"global bmp = dotNetObject \"System.Drawing.Bitmap\" 20 10\n"
            L"global g = (dotNetClass \"System.Drawing.Graphics\").FromImage bmp\n"
            L"fn argb x y = (c = bmp.GetPixel x y; [c.A, c.R, c.G, c.B])");
    }
    void TearDown() override {
        run(L"g = bmp = undefined");
        Collectable::gc();
    }
    std::wstring run(const std::wstring& text) { return run_without_error(text); }
    std::wstring error_of(const std::wstring& text) { return run_script(text).error; }
    QImage pixels(const std::wstring& expression) {
        return forms::image_of(object_behind(execute_script_text(expression)).get()).pixels();
    }
    QTemporaryDir folder;
};

TEST_F(Drawing, ANewBitmapIsTransparentBlackAndTakesPixels) {
    EXPECT_EQ(run(L"#(bmp.Width, bmp.Height, bmp.Size.Width, argb 19 9)"),
              L"#(20, 10, 20, [0,0,0,0])");
    run(L"bmp.SetPixel 3 4 (colors.FromArgb 128 10 20 30)");
    // Alpha is kept, not premultiplied into the channels.
    EXPECT_EQ(run(L"argb 3 4"), L"[128,10,20,30]");
    EXPECT_EQ(pixels(L"bmp").pixel(3, 4), qRgba(10, 20, 30, 128));
    EXPECT_NE(error_of(L"bmp.GetPixel 20 0").find(L"Parameter must be positive and < Width."),
              std::wstring::npos);
    EXPECT_NE(error_of(L"bmp.SetPixel 0 -1 colors.Red").find(L"< Height."), std::wstring::npos);
    for (const wchar_t* size : {L"0 5", L"5 -1", L"100000 100000"}) {
        EXPECT_NE(error_of(std::wstring(L"dotNetObject \"System.Drawing.Bitmap\" ") + size)
                      .find(L"Parameter is not valid."),
                  std::wstring::npos)
            << narrow(size);
    }
}

TEST_F(Drawing, GraphicsPaintsShapesWhereGdiPlusDoes) {
    run(L"g.Clear colors.White\n"
        L"g.FillRectangle (dotNetClass \"System.Drawing.Brushes\").Red 2 2 3 2\n"
        L"g.DrawRectangle (dotNetClass \"System.Drawing.Pens\").Blue 8 1 4 3\n"
        L"g.DrawLine (dotNetObject \"System.Drawing.Pen\" colors.Green) 0 9 19 9\n"
        L"g.FillRectangle (dotNetObject \"System.Drawing.SolidBrush\" "
        L"(colors.FromArgb 128 0 0 255)) (dotNetObject \"System.Drawing.Rectangle\" 15 2 2 2)");
    struct Case {
        int x, y;
        const wchar_t* argb;
    };
    const Case cases[] = {
        {0, 0, L"[255,255,255,255]"},  // cleared
        {2, 2, L"[255,255,0,0]"},      // the fill's first pixel
        {4, 3, L"[255,255,0,0]"},      // its last: width 3, height 2
        {5, 3, L"[255,255,255,255]"},  // past it
        {4, 4, L"[255,255,255,255]"},
        {8, 1, L"[255,0,0,255]"},  // the outline's corners span width + 1 and height + 1
        {12, 4, L"[255,0,0,255]"},
        {10, 2, L"[255,255,255,255]"},  // inside the outline
        {0, 9, L"[255,0,128,0]"},       // both ends of the line
        {19, 9, L"[255,0,128,0]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(L"argb " + std::to_wstring(c.x) + L" " + std::to_wstring(c.y)), c.argb)
            << c.x << "," << c.y;
    }
    // Half-transparent blue blended over white; the blend may round either way by one.
    const QRgb blended = pixels(L"bmp").pixel(15, 2);
    EXPECT_EQ(qAlpha(blended), 255);
    EXPECT_NEAR(qRed(blended), 127, 1);
    EXPECT_NEAR(qGreen(blended), 127, 1);
    EXPECT_EQ(qBlue(blended), 255);
}

TEST_F(Drawing, DrawStringPaintsTheTextAtItsTopLeftOnly) {
    run(L"global wide = dotNetObject \"System.Drawing.Bitmap\" 120 40\n"
        L"global gw = (dotNetClass \"System.Drawing.Graphics\").FromImage wide\n"
        L"gw.DrawString \"Wood\" (dotNetObject \"System.Drawing.Font\" \"Arial\" 12) "
        L"(dotNetClass \"System.Drawing.Brushes\").Black 60 0");
    const QImage image = pixels(L"wide");
    int inked_right = 0;
    int inked_left = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                ++(x >= 60 ? inked_right : inked_left);
            }
        }
    }
    EXPECT_GT(inked_right, 20);
    EXPECT_EQ(inked_left, 0);
    run(L"gw.Dispose(); wide.Dispose(); gw = wide = undefined");
}

TEST_F(Drawing, DrawImageCopiesAnotherImageAtItsSizeOrScaled) {
    run(L"global dot = dotNetObject \"System.Drawing.Bitmap\" 2 2\n"
        L"((dotNetClass \"System.Drawing.Graphics\").FromImage dot).Clear colors.Red\n"
        L"g.DrawImage dot 5 5\n"
        L"g.DrawImage dot 10 0 6 4");
    EXPECT_EQ(run(L"#(argb 5 5, argb 6 6, argb 7 7, argb 4 5)"),
              L"#([255,255,0,0], [255,255,0,0], [0,0,0,0], [0,0,0,0])");
    EXPECT_EQ(run(L"#(argb 10 0, argb 15 3, argb 16 3, argb 10 4)"),
              L"#([255,255,0,0], [255,255,0,0], [0,0,0,0], [0,0,0,0])");
}

TEST_F(Drawing, ImagesSaveAndReadBackInEachFormat) {
    run(L"bmp.SetPixel 1 1 colors.Orange; bmp.SetPixel 2 1 (colors.FromArgb 100 0 0 255)");
    struct Case {
        const wchar_t* format;
        const wchar_t* file;
        const wchar_t* orange;
    };
    // Lossless formats give the pixels back exactly; JPEG close to them.
    const Case cases[] = {
        {L"Png", L"a.png", L"[255,255,165,0]"},
        {L"Bmp", L"a.bmp", L"[255,255,165,0]"},
    };
    for (const Case& c : cases) {
        const std::wstring path = L"(folder + \"/" + std::wstring(c.file) + L"\")";
        run(L"bmp.Save " + path + L" (dotNetClass \"System.Drawing.Imaging.ImageFormat\")." +
            c.format);
        EXPECT_EQ(run(L"img = (dotNetClass \"System.Drawing.Image\").FromFile " + path +
                      L"; c = img.GetPixel 1 1; r = #(img.Width, img.Height, [c.A, c.R, c.G, "
                      L"c.B], img.RawFormat.ToString()); img.Dispose(); r"),
                  L"#(20, 10, " + std::wstring(c.orange) + L", \"" + c.format + L"\")")
            << narrow(c.format);
    }
    // PNG keeps alpha; the format of a path without one is the image's own (PNG when made).
    run(L"bmp.Save (folder + \"/plain\")");
    EXPECT_EQ(run(L"c = (dotNetObject \"System.Drawing.Bitmap\" (folder + \"/plain\")).GetPixel "
                  L"2 1; [c.A, c.B]"),
              L"[100,255]");
    run(L"bmp.Save (folder + \"/a.jpg\") (dotNetClass "
        L"\"System.Drawing.Imaging.ImageFormat\").Jpeg");
    const QImage jpeg(folder.filePath("a.jpg"));
    ASSERT_FALSE(jpeg.isNull());
    EXPECT_EQ(jpeg.size(), QSize(20, 10));
}

TEST_F(Drawing, MissingBrokenAndDisposedImagesAreRefusedAsGdiPlusRefusesThem) {
    QFile broken(folder.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    struct Case {
        const wchar_t* script;
        const wchar_t* error;
    };
    const Case cases[] = {
        {L"(dotNetClass \"System.Drawing.Image\").FromFile (folder + \"/none.png\")",
         L"FileNotFoundException"},
        {L"(dotNetClass \"System.Drawing.Image\").FromFile (folder + \"/broken.png\")",
         L"Out of memory."},
        {L"dotNetObject \"System.Drawing.Bitmap\" (folder + \"/none.png\")",
         L"Parameter is not valid."},
        {L"b = dotNetObject \"System.Drawing.Bitmap\" 2 2; b.Dispose(); b.Width",
         L"Parameter is not valid."},
        {L"b = dotNetObject \"System.Drawing.Bitmap\" 2 2; gb = (dotNetClass "
         L"\"System.Drawing.Graphics\").FromImage b; gb.Dispose(); gb.Clear colors.Red",
         L"Parameter is not valid."},
        {L"p = dotNetObject \"System.Drawing.Pen\" colors.Red; p.Dispose(); g.DrawLine p 0 0 1 1",
         L"Parameter is not valid."},
        {L"bmp.Save (folder + \"/missing/a.png\")", L"DirectoryNotFoundException"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(error_of(c.script).find(c.error), std::wstring::npos)
            << narrow(c.script) << "\n"
            << narrow(error_of(c.script));
    }
}

TEST_F(Drawing, NamedPensBrushesAndSystemColors) {
    EXPECT_EQ(run(L"#((dotNetClass \"System.Drawing.Brushes\").Orange.Color.Equals colors.Orange, "
                  L"(dotNetClass \"System.Drawing.Pens\").Red.Width, "
                  L"(dotNetObject \"System.Drawing.Pen\" colors.Red 3).Width)"),
              L"#(true, 1.0, 3.0)");
    // The theme's colours are the application palette's.
    const QColor face = QApplication::palette().color(QPalette::Active, QPalette::Button);
    EXPECT_EQ(run(L"c = (dotNetClass \"System.Drawing.SystemColors\").Control; [c.R, c.G, c.B]"),
              L"[" + std::to_wstring(face.red()) + L"," + std::to_wstring(face.green()) + L"," +
                  std::to_wstring(face.blue()) + L"]");
}

}  // namespace
