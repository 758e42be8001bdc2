// The executable's resources, as the resource compiler built them, against
// the table the Linux build reads from the same script: the two builds show
// the same dialogs and artwork.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/resources/resources.h"
#include "resource_table.h"

namespace {

// Reads an extended dialog template as the dialog manager does.
class TemplateReader {
 public:
  explicit TemplateReader(const void* data) : at_(static_cast<const unsigned char*>(data)) {}

  template <class T>
  T Take() {
    T value;
    std::memcpy(&value, at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  // A name or an ordinal (0xFFFF and a number, given as "#number").
  std::string NameOrOrdinal() {
    if (Peek() == 0xFFFF) {
      Take<WORD>();
      std::string ordinal = "#";  // appended, as GCC 12 warns falsely on "#" + string
      ordinal += std::to_string(Take<WORD>());
      return ordinal;
    }
    return Text();
  }
  std::string Text() {
    std::wstring wide;
    while (WCHAR c = Take<WCHAR>()) wide += c;
    std::string text;
    for (wchar_t c : wide) text += static_cast<char>(c);  // the script's texts are ASCII
    return text;
  }
  void AlignToDword() {
    while (reinterpret_cast<UINT_PTR>(at_) % 4) ++at_;
  }

 private:
  WORD Peek() const {
    WORD value;
    std::memcpy(&value, at_, sizeof value);
    return value;
  }
  const unsigned char* at_;
};

TEST(ResourceTable, DialogsAreTheTablesOwn) {
  ASSERT_EQ(std::size(resource_table::kDialogs), 2u);
  for (const resource_table::Dialog& want : resource_table::kDialogs) {
    SCOPED_TRACE("dialog " + std::to_string(want.id));
    const DLGTEMPLATE* resource = resources::DialogTemplateOf(want.id);
    ASSERT_NE(resource, nullptr);
    TemplateReader r(resource);
    EXPECT_EQ(r.Take<WORD>(), 1);       // dlgVer
    EXPECT_EQ(r.Take<WORD>(), 0xFFFF);  // an extended template
    r.Take<DWORD>();                    // help id
    EXPECT_EQ(r.Take<DWORD>(), want.exStyle);
    EXPECT_EQ(r.Take<DWORD>(), want.style);
    WORD count = r.Take<WORD>();
    ASSERT_EQ(count, want.itemCount);
    EXPECT_EQ(r.Take<short>(), want.x);
    EXPECT_EQ(r.Take<short>(), want.y);
    EXPECT_EQ(r.Take<short>(), want.cx);
    EXPECT_EQ(r.Take<short>(), want.cy);
    EXPECT_EQ(r.NameOrOrdinal(), "");  // no menu
    EXPECT_EQ(r.NameOrOrdinal(), "");  // the dialog class
    EXPECT_EQ(r.Text(), want.title);
    EXPECT_EQ(r.Take<WORD>(), want.pointSize);
    EXPECT_EQ(r.Take<WORD>(), want.weight);
    EXPECT_EQ(r.Take<BYTE>(), want.italic);
    EXPECT_EQ(r.Take<BYTE>(), want.charset);
    EXPECT_EQ(r.Text(), want.typeface);
    for (unsigned i = 0; i < count; ++i) {
      const resource_table::DialogItem& item = want.items[i];
      SCOPED_TRACE("control " + std::to_string(item.id));
      r.AlignToDword();
      r.Take<DWORD>();  // help id
      EXPECT_EQ(r.Take<DWORD>(), item.exStyle);
      EXPECT_EQ(r.Take<DWORD>(), item.style);
      EXPECT_EQ(r.Take<short>(), item.x);
      EXPECT_EQ(r.Take<short>(), item.y);
      EXPECT_EQ(r.Take<short>(), item.cx);
      EXPECT_EQ(r.Take<short>(), item.cy);
      EXPECT_EQ(r.Take<DWORD>(), item.id);
      std::string windowClass = r.NameOrOrdinal();
      EXPECT_EQ(windowClass == "#128" ? std::string("BUTTON") : windowClass, item.windowClass);
      EXPECT_EQ(r.NameOrOrdinal(), item.title);
      WORD extra = r.Take<WORD>();
      EXPECT_EQ(extra, 0);
    }
  }
}

// Every file the table names is a resource of its kind with the file's own
// image, and no id is a resource of another kind.
TEST(ResourceTable, ArtworkIsTheFilesOwn) {
  HINSTANCE module = AfxGetResourceHandle();
  for (const resource_table::File& file : resource_table::kFiles) {
    SCOPED_TRACE(file.name);
    std::string path = std::string(RES_DIR) + "/" + file.name;
    switch (file.kind) {
      case resource_table::FileKind::Bitmap: {
        auto built = static_cast<HBITMAP>(::LoadImageA(module, MAKEINTRESOURCEA(file.id), IMAGE_BITMAP, 0, 0, 0));
        auto loose = static_cast<HBITMAP>(::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        ASSERT_NE(built, nullptr);
        ASSERT_NE(loose, nullptr);
        BITMAP a{}, b{};
        ::GetObjectA(built, sizeof a, &a);
        ::GetObjectA(loose, sizeof b, &b);
        EXPECT_EQ(a.bmWidth, b.bmWidth);
        EXPECT_EQ(a.bmHeight, b.bmHeight);
        EXPECT_EQ(a.bmBitsPixel, b.bmBitsPixel);
        ::DeleteObject(built);
        ::DeleteObject(loose);
        break;
      }
      case resource_table::FileKind::Icon:
      case resource_table::FileKind::Cursor: {
        UINT type = file.kind == resource_table::FileKind::Icon ? IMAGE_ICON : IMAGE_CURSOR;
        // Loaded at the same size from both (the system's, and each size the
        // application icon has): the resource holds each image of the file.
        std::vector<int> sizes{0};
        if (file.id == 128) sizes = {0, 16, 20, 24, 32, 40, 48, 64, 256};
        for (int size : sizes) {
          SCOPED_TRACE(size);
          UINT flags = size ? 0 : LR_DEFAULTSIZE;
          HANDLE built = ::LoadImageA(module, MAKEINTRESOURCEA(file.id), type, size, size, flags);
          HANDLE loose = ::LoadImageA(nullptr, path.c_str(), type, size, size, flags | LR_LOADFROMFILE);
          ASSERT_NE(built, nullptr);
          ASSERT_NE(loose, nullptr);
          ICONINFO a{}, b{};
          ASSERT_TRUE(::GetIconInfo(static_cast<HICON>(built), &a));
          ASSERT_TRUE(::GetIconInfo(static_cast<HICON>(loose), &b));
          EXPECT_EQ(a.xHotspot, b.xHotspot);
          EXPECT_EQ(a.yHotspot, b.yHotspot);
          BITMAP ba{}, bb{};
          ::GetObjectA(a.hbmColor ? a.hbmColor : a.hbmMask, sizeof ba, &ba);
          ::GetObjectA(b.hbmColor ? b.hbmColor : b.hbmMask, sizeof bb, &bb);
          EXPECT_EQ(ba.bmWidth, bb.bmWidth);
          EXPECT_EQ(ba.bmHeight, bb.bmHeight);
          if (size) {
            EXPECT_EQ(ba.bmWidth, size);
          }
          for (HBITMAP h : {a.hbmColor, a.hbmMask, b.hbmColor, b.hbmMask})
            if (h) ::DeleteObject(h);
          ::DestroyIcon(static_cast<HICON>(built));
          ::DestroyIcon(static_cast<HICON>(loose));
        }
        break;
      }
    }
    bool isBitmap = ::FindResourceA(module, MAKEINTRESOURCEA(file.id), RT_BITMAP) != nullptr;
    bool isIcon = ::FindResourceA(module, MAKEINTRESOURCEA(file.id), RT_GROUP_ICON) != nullptr;
    bool isCursor = ::FindResourceA(module, MAKEINTRESOURCEA(file.id), RT_GROUP_CURSOR) != nullptr;
    EXPECT_EQ(isBitmap + isIcon + isCursor, 1);
  }
}

}  // namespace
