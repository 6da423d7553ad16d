/*
 * Turns the bytes of an extended dialog template into a DialogTemplate and its items.
 * TemplateBytes is a cursor that reads little-endian words and NUL-ended UTF-16 strings, and it
 * throws std::runtime_error when a read would pass the end. ParseDialogTemplate reads the header,
 * then the optional font block, then hands the same cursor to ReadItem once for each item the
 * header counts. Each item starts on a 4-byte boundary, and ReadItem restores that boundary before
 * reading.
 */
#include "host/ui/DialogTemplate.h"

#include <stdexcept>

namespace {

constexpr std::uint32_t kSetFontStyle = 0x40;  // DS_SETFONT

class TemplateBytes {
public:
    TemplateBytes(const void* data, std::size_t size)
        : bytes_(static_cast<const std::uint8_t*>(data)), size_(size) {}

    std::uint8_t U8() {
        Need(1);
        return bytes_[pos_++];
    }
    // Assembles the word low byte first and leaves the position unchanged, so callers can test for
    // the 0xFFFF marker before consuming it.
    std::uint16_t PeekU16() const {
        Need(2);
        return static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    }
    std::uint16_t U16() {
        const std::uint16_t v = PeekU16();
        pos_ += 2;
        return v;
    }
    int I16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | (std::uint32_t{U16()} << 16);
    }
    std::u16string Sz() {
        std::u16string s;
        for (std::uint16_t c = U16(); c != 0; c = U16()) {
            s += static_cast<char16_t>(c);
        }
        return s;
    }
    // Rounds the position up to a multiple of 4: 22 becomes 24, and 24 stays 24. The next read's
    // Need checks the bounds.
    void AlignTo4() { pos_ = (pos_ + 3) / 4 * 4; }
    void Skip(std::size_t n) {
        Need(n);
        pos_ += n;
    }

private:
    void Need(std::size_t n) const {
        // Tests n > size_ first so that size_ - n cannot wrap. With size 10, pos 9 and n 2, 9 > 8
        // throws.
        if (n > size_ || pos_ > size_ - n) {
            throw std::runtime_error("dialog template ends early");
        }
    }

    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

std::u16string PredefinedClass(std::uint16_t ordinal) {
    static const char16_t* const kNames[] = {u"BUTTON",  u"EDIT",      u"STATIC",
                                             u"LISTBOX", u"SCROLLBAR", u"COMBOBOX"};
    if (ordinal < 0x80 || ordinal > 0x85) {
        throw std::runtime_error("dialog template names an unknown predefined control class");
    }
    // Ordinals 0x80 to 0x85 index the names in order, so 0x82 gives STATIC.
    return kNames[ordinal - 0x80];
}

DialogItemTemplate ReadItem(TemplateBytes& in) {
    in.AlignTo4();
    DialogItemTemplate item;
    item.helpId = in.U32();
    item.exStyle = in.U32();
    item.style = in.U32();
    item.x = in.I16();
    item.y = in.I16();
    item.cx = in.I16();
    item.cy = in.I16();
    item.id = in.U32();
    // A 0xFFFF word marks the class as a predefined ordinal given in the next word, not as a
    // string.
    if (in.PeekU16() == 0xFFFF) {
        in.U16();
        item.windowClass = PredefinedClass(in.U16());
    } else {
        item.windowClass = in.Sz();
    }
    // The same marker before the title means a resource ordinal (an image's ID) instead of caption
    // text.
    if (in.PeekU16() == 0xFFFF) {
        in.U16();
        item.titleIsOrdinal = true;
        item.titleOrdinal = in.U16();
    } else {
        item.title = in.Sz();
    }
    // A length word, then that many bytes, are skipped past.
    in.Skip(in.U16());  // creation data, handed to the control on Windows; none of ours uses it
    return item;
}

}  // namespace

DialogTemplate ParseDialogTemplate(const void* data, std::size_t size) {
    if (data == nullptr) {
        throw std::runtime_error("dialog template is missing");
    }
    TemplateBytes in(data, size);
    const std::uint16_t version = in.U16();
    const std::uint16_t signature = in.U16();
    if (version != 1 || signature != 0xFFFF) {
        throw std::runtime_error("not an extended dialog template (DLGTEMPLATEEX)");
    }
    DialogTemplate dialog;
    in.U32();  // help ID
    dialog.exStyle = in.U32();
    dialog.style = in.U32();
    const std::uint16_t itemCount = in.U16();
    dialog.x = in.I16();
    dialog.y = in.I16();
    dialog.cx = in.I16();
    dialog.cy = in.I16();
    // Both the menu word and the class word must be 0; the first nonzero one throws.
    if (in.U16() != 0 || in.U16() != 0) {
        throw std::runtime_error(
            "dialog templates with a menu or a window class are not supported");
    }
    dialog.caption = in.Sz();
    // The font fields follow the caption only when the style carries DS_SETFONT, in the order
    // size, weight, italic byte, character-set byte, typeface.
    if ((dialog.style & kSetFontStyle) != 0) {
        dialog.hasFont = true;
        dialog.pointSize = in.U16();
        dialog.weight = in.U16();
        dialog.italic = in.U8() != 0;
        in.U8();  // character set
        dialog.typeface = in.Sz();
    }
    // The header's count drives the loop, and any item that ends early throws out of the whole
    // parse.
    dialog.items.reserve(itemCount);
    for (std::uint16_t i = 0; i < itemCount; ++i) {
        dialog.items.push_back(ReadItem(in));
    }
    return dialog;
}
