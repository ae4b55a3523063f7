/*
 * Turns bytes from the line into a screen of coloured cells, and keys into bytes for the line.
 * Incoming bytes are decoded from code page 437, passed through the input guard and written as
 * UTF-8 to libvterm, which holds the screen. The library calls back into static functions that
 * find their object through the user pointer, keep the cursor position, report changes through
 * OnChange and hand replies to OnAnswer. Cells are read one at a time, with default colours
 * resolved at that moment.
 */
#include "platform/terminal/Emulator.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <vterm.h>

#include <cstdlib>

namespace terminal {

namespace {

constexpr const char* lineCharset = "IBM437";
constexpr int defaultRows = 24;
constexpr int defaultColumns = 80;

VTermColor rgb(const QColor& color) {
    VTermColor value;
    vterm_color_rgb(&value, std::uint8_t(color.red()), std::uint8_t(color.green()),
                    std::uint8_t(color.blue()));
    return value;
}

// The conversion writes into the colour it is given, so the parameter is a copy and the caller's
// cell stays as it was.
QColor toQColor(VTermScreen* screen, VTermColor color) {
    vterm_screen_convert_color_to_rgb(screen, &color);
    return QColor(color.rgb.red, color.rgb.green, color.rgb.blue);
}

// libvterm counts on zeroed memory from its allocator; plain malloc does not promise it.
void* zeroedAllocation(size_t size, void*) {
    return std::calloc(1, size);
}
void release(void* memory, void*) {
    std::free(memory);
}
// The library keeps a pointer to this table and frees through it, so it has to outlive every
// emulator, and release must stay the partner of calloc.
VTermAllocatorFunctions zeroingAllocator = {&zeroedAllocation, &release};

} // namespace

TApdEmulator::TApdEmulator(QObject* owner)
    : QObject(owner),
      vterm_(vterm_new_with_allocator(defaultRows, defaultColumns, &zeroingAllocator, nullptr)),
      screen_(vterm_obtain_screen(vterm_)) {
    vterm_set_utf8(vterm_, 1);
    // The library stores the address of this table instead of copying it, hence static; a local
    // one would dangle once the constructor returns.
    static const VTermScreenCallbacks callbacks = {
        .damage = &TApdEmulator::damage,
        .moverect = nullptr,
        .movecursor = &TApdEmulator::moveCursor,
        .settermprop = nullptr,
        .bell = nullptr,
        .resize = nullptr,
        .sb_pushline = nullptr,
        .sb_popline = nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_output_set_callback(vterm_, &TApdEmulator::output, this);
    SetDefaultColors(foreground_, background_);
    vterm_screen_reset(screen_, 1);
}

TApdEmulator::~TApdEmulator() {
    // This frees the screen too, which belongs to the VTerm and must not be freed apart.
    vterm_free(vterm_);
}

void TApdEmulator::SetSize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vterm_, rows, columns);
    changed();
}

void TApdEmulator::SetDefaultColors(const QColor& foreground, const QColor& background) {
    foreground_ = foreground;
    background_ = background;
    const VTermColor fg = rgb(foreground);
    const VTermColor bg = rgb(background);
    vterm_state_set_default_colors(vterm_obtain_state(vterm_), &fg, &bg);
    changed();
}

void TApdEmulator::Feed(QByteArrayView bytes) {
    QStringDecoder decoder(lineCharset);
    // The guard works on decoded characters, before UTF-8 gives one character several bytes, and
    // takes the width because it limits a repeat to one row's length.
    const QByteArray utf8 = guard_.filter(decoder(bytes), columns_).toUtf8();
    vterm_input_write(vterm_, utf8.constData(), size_t(utf8.size()));
    vterm_screen_flush_damage(screen_);
}

void TApdEmulator::Clear() {
    vterm_screen_reset(screen_, 1);
    changed();
}

TCell TApdEmulator::CellAt(int row, int column) const {
    VTermScreenCell cell{};
    TCell result{QString(), foreground_, background_};
    if (!vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell))
        return result;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
        result.text.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&cell.chars[i]), 1));
    // The library copies its defaults into the cells it writes; the flags tell which they
    // are, so that colours set later reach the pen's text and the blank cells as well.
    result.foreground =
        VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) ? foreground_ : toQColor(screen_, cell.fg);
    result.background =
        VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? background_ : toQColor(screen_, cell.bg);
    // Swapped only after the defaults are resolved, so default light grey on black becomes black
    // on light grey.
    if (cell.attrs.reverse)
        std::swap(result.foreground, result.background);
    result.bold = cell.attrs.bold;
    result.underline = cell.attrs.underline != VTERM_UNDERLINE_OFF;
    return result;
}

QString TApdEmulator::RowText(int row) const {
    QString text;
    for (int column = 0; column < columns_; ++column) {
        const QString cell = CellAt(row, column).text;
        // Blanks count as spaces here to keep later characters in their columns: A in column 0 and
        // B in column 3 come out with two spaces between them.
        text.append(cell.isEmpty() ? QStringLiteral(" ") : cell);
    }
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

QByteArray TApdEmulator::KeyBytes(int qtKey, const QString& text) {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return "\r";
    case Qt::Key_Backspace:
        return "\b";
    case Qt::Key_Escape:
        return "\x1b";
    case Qt::Key_Tab:
        return "\t";
    case Qt::Key_Up:
        return "\x1b[A";
    case Qt::Key_Down:
        return "\x1b[B";
    case Qt::Key_Right:
        return "\x1b[C";
    case Qt::Key_Left:
        return "\x1b[D";
    case Qt::Key_Home:
        return "\x1b[H";
    case Qt::Key_End:
        return "\x1b[K";
    default:
        break;
    }
    // An ä goes out as the single byte 0x84; a key without text, such as Shift alone, gives an
    // empty array, which the terminal takes as nothing to send.
    QStringEncoder encoder(lineCharset);
    return encoder(text);
}

int TApdEmulator::damage(VTermRect, void* user) {
    static_cast<TApdEmulator*>(user)->changed();
    return 1;
}

int TApdEmulator::moveCursor(VTermPos pos, VTermPos, int, void* user) {
    auto* self = static_cast<TApdEmulator*>(user);
    self->cursorRow_ = pos.row;
    self->cursorColumn_ = pos.col;
    self->changed();
    return 1;
}

void TApdEmulator::output(const char* bytes, size_t length, void* user) {
    auto* self = static_cast<TApdEmulator*>(user);
    if (self->OnAnswer)
        self->OnAnswer(QByteArray(bytes, qsizetype(length)));
}

void TApdEmulator::changed() {
    if (OnChange)
        OnChange();
}

} // namespace terminal
