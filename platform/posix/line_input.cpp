// Typed bytes through POSIX reads, and lines through a line editor of our own: keys read one
// byte at a time in the terminal's key mode, the line kept here, and the terminal told only
// what changed, once no more keys are waiting.
#include "platform/line_input.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/console_output.h"
#include "platform/key_reader.h"
#include "platform/posix/editor_terminal.h"
#include "platform/posix/line_display.h"
#include "platform/terminal.h"

namespace {

constexpr unsigned char control(char letter)
{
    return static_cast<unsigned char>(letter) & 0x1f;
}

constexpr unsigned char DELETE_BYTE = 0x7f;
constexpr unsigned char UNDO_BYTE = 0x1f;      // Ctrl-_ (also Ctrl-/ on most terminals)
constexpr std::size_t MAX_UNDO_STEPS = 100;    // each a copy of a line of at most 4095 bytes
constexpr std::chrono::milliseconds REFUSAL_BELL_GAP{100};
constexpr int RESIZES_SETTLE_MS = 50;

enum class Command {
    none, insert, quote, left, right, word_left, word_right, home, end, backspace, erase, erase_or_end,
    older, newer, kill_to_end, kill_to_start, kill_word_back, kill_word_forward, kill_blank_word, yank, undo,
    transpose, clear_screen, enter, ended
};

struct Snapshot {
    std::string line;
    std::size_t cursor;
};

struct Editor {
    explicit Editor(TerminalState& state) : terminal(state), history(state.history) {}
    TerminalState& terminal;
    std::vector<std::string>& history;  // this run's earlier non-empty lines, oldest first
    std::string prompt;
    std::string line;
    std::size_t cursor = 0;     // a byte offset in line, always at the start of a cluster
    std::size_t max_bytes = 0;
    int columns = 80;
    bool gbk = false;           // what is typed, and so shown, is GBK
    EditingCharacters characters{};

    // What the terminal shows, counted from the prompt's first row.
    Spot prompt_end;            // where the line starts
    std::string shown;          // the line as drawn last
    Spot shown_end;             // where it ends
    Spot at;                    // the terminal's cursor; a column of `columns` waits to wrap
    int bottom_row = 0;         // the last row that the drawing has reached
    bool whole = false;         // the prompt and the line are to be drawn again from the start
    int bells = 0;              // bells due with the next drawing
    std::chrono::steady_clock::time_point last_refusal_bell;  // the last bell for a key past max_bytes
    bool refused = false;       // the last key was refused for max_bytes: nothing to draw for it
    bool undrawn = false;       // a key changed something since the last drawing

    std::size_t recalled = 0;   // the history entry shown; history.size() is the new line
    std::string new_line;       // the new line, kept while an earlier one is shown
    std::string killed;         // the text of the last kill, for Ctrl-Y
    Command last = Command::none;
    std::vector<Snapshot> undo;
};

void write_out(const std::string& bytes)
{
    write_standard_output(bytes.data(), bytes.size());
}

void append_move(std::string& out, int count, char direction)
{
    if (count > 0)
        out += "\x1b[" + (count == 1 ? std::string() : std::to_string(count)) + direction;
}

// Moves the terminal's cursor from at to a spot on a row that is there already.
void move_to(Spot& at, int columns, std::string& out, Spot to)
{
    if (at.row == to.row && at.column == to.column)
        return;
    append_move(out, at.row - to.row, 'A');
    append_move(out, to.row - at.row, 'B');
    if (to.column == 0 || at.column >= columns) {
        out += '\r';  // a cursor waiting to wrap has no column that a relative move can count from
        append_move(out, to.column, 'C');
    } else {
        append_move(out, to.column - at.column, 'C');
        append_move(out, at.column - to.column, 'D');
    }
    at = to;
}

Spot end_of(const Editor& editor, std::size_t at)
{
    Spot spot = editor.prompt_end;
    lay_out(std::string_view(editor.line).substr(0, at), editor.gbk, spot, editor.columns);
    return spot;
}

// Where drawing starts so that everything from the first change on is written again: at the
// start of the cluster the change falls in, one cluster earlier where marks that combined
// with the character before are gone.
std::size_t first_change(const Editor& editor)
{
    const std::string& shown = editor.shown;
    const std::string& line = editor.line;
    std::size_t common = std::min(shown.size(), line.size());
    auto same = static_cast<std::size_t>(
        std::mismatch(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(common), shown.begin()).first -
        line.begin());
    if (same == line.size() && same == shown.size())
        return same;
    std::size_t from = 0;
    for (std::size_t next = 0; next <= same; next += cluster_length(line, next, editor.gbk)) {
        from = next;
        if (next == line.size())
            break;
    }
    if (from == same && same > 0 && same < shown.size() && is_mark(shown, same, editor.gbk))
        from = previous_cluster(line, same, editor.gbk);
    return from;
}

// Where the drawing from line[from] can start, moving from back where it would have to start
// after a full row that is not on the terminal yet; false when only drawing the prompt again
// gets there.
bool drawing_start(const Editor& editor, std::size_t& from, Spot& start)
{
    for (;;) {
        start = end_of(editor, from);
        if (start.column < editor.columns || (start.row == editor.at.row && start.column == editor.at.column))
            return true;
        if (start.row < editor.bottom_row) {
            start = {start.row + 1, 0};
            return true;
        }
        if (from == 0)
            return false;
        from = previous_cluster(editor.line, from, editor.gbk);
    }
}

// Where the drawing of the line starts: from its first change on, at a spot already on the
// terminal. True when the prompt and the line are to be drawn whole instead.
bool needs_whole_drawing(Editor& editor, std::size_t& from, Spot& start)
{
    if (editor.whole)
        return true;
    from = first_change(editor);
    Spot target = cursor_spot(editor.prompt_end, editor.line, editor.cursor, editor.gbk, editor.columns);
    if (from == editor.line.size() && editor.shown.size() == from && from > 0 && target.row > editor.bottom_row)
        from = previous_cluster(editor.line, from, editor.gbk);  // the row after a full last row is not there yet
    return from < std::max(editor.line.size(), editor.shown.size()) && !drawing_start(editor, from, start);
}

// Clears from the prompt's first row down and writes the prompt again: the line is then drawn
// from its start.
void draw_prompt(Editor& editor, std::string& out)
{
    append_move(out, editor.at.row, 'A');
    out += "\r\x1b[J";
    editor.prompt_end = {};
    lay_out(editor.prompt, editor.gbk, editor.prompt_end, editor.columns, &out);
    editor.at = editor.prompt_end;
    editor.shown.clear();
    editor.shown_end = editor.prompt_end;
    editor.bottom_row = editor.prompt_end.row;
    editor.whole = false;
}

// Writes the line from line[from] on, starting at start, and clears what is left of a longer
// line drawn before.
void draw_line_from(Editor& editor, std::size_t from, Spot start, std::string& out)
{
    const int columns = editor.columns;
    const Spot end = end_of(editor, editor.line.size());
    move_to(editor.at, columns, out, start);
    Spot written = start;
    lay_out(std::string_view(editor.line).substr(from), editor.gbk, written, columns, &out);
    editor.at = written;
    if (end < editor.shown_end) {
        if (written.column >= columns) {
            out += " \r";
            editor.at = {written.row + 1, 0};
        }
        out += "\x1b[J";
        editor.bottom_row = editor.at.row;
    } else {
        editor.bottom_row = std::max(editor.bottom_row, editor.at.row);
    }
    editor.shown = editor.line;
    editor.shown_end = end;
}

// Puts the terminal's cursor where the editor's is.
void place_cursor(Editor& editor, std::string& out)
{
    const Spot target = cursor_spot(editor.prompt_end, editor.line, editor.cursor, editor.gbk, editor.columns);
    if (editor.at.column >= editor.columns && target.row == editor.at.row + 1 && target.column == 0) {
        out += " \r";  // the terminal's own wrap takes the cursor to the next row
        editor.at = target;
        editor.bottom_row = std::max(editor.bottom_row, target.row);
    } else {
        move_to(editor.at, editor.columns, out, target);
    }
}

// A cluster of a line as laid out on the terminal: its bytes and the cells it takes, counted
// from the prompt's first cell, row after row.
struct PlacedCluster {
    std::size_t at;
    std::size_t size;
    long first_cell;
    long end_cell;
};

long cell_of(Spot spot, int columns)
{
    return static_cast<long>(spot.row) * columns + spot.column;
}

Spot spot_of(long cell, int columns)
{
    return {static_cast<int>(cell / columns), static_cast<int>(cell % columns)};
}

std::vector<PlacedCluster> placed_clusters(const Editor& editor, std::string_view text)
{
    std::vector<PlacedCluster> clusters;
    Spot spot = editor.prompt_end;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t size = cluster_length(text, at, editor.gbk);
        long first = cell_of(spot, editor.columns);
        lay_out(text.substr(at, size), editor.gbk, spot, editor.columns);
        clusters.push_back({at, size, first, cell_of(spot, editor.columns)});
        at += size;
    }
    return clusters;
}

// A change that the terminal can make by moving the rest of the line along its rows: text put
// in or taken out at one place, every cluster after it the same and as many cells further on
// (or back), none of them moving over a row's end as a whole (a wide character that no longer
// fits, a tab whose width changes).
struct Shift {
    std::size_t from;      // where the text goes in or comes out, in the longer line
    std::size_t bytes;     // how much of it
    long cell;             // its first cell
    int cells;             // the cells it takes
    bool insertion;
    std::vector<PlacedCluster> longer;  // the longer of the two lines, laid out
};

bool find_shift(const Editor& editor, Shift& shift)
{
    const std::string& before = editor.shown;
    const std::string& after = editor.line;
    if (before.size() == after.size())
        return false;
    shift.insertion = after.size() > before.size();
    const std::string& longer = shift.insertion ? after : before;
    const std::string& shorter = shift.insertion ? before : after;
    shift.from = first_change(editor);
    shift.bytes = longer.size() - shorter.size();
    if (shift.from >= shorter.size() ||
        std::string_view(longer).substr(shift.from + shift.bytes) != std::string_view(shorter).substr(shift.from))
        return false;  // a change at the end is cheap already; anything else is no shift
    shift.longer = placed_clusters(editor, longer);
    std::vector<PlacedCluster> short_clusters = placed_clusters(editor, shorter);
    auto moved = std::find_if(shift.longer.begin(), shift.longer.end(),
                              [&](const PlacedCluster& c) { return c.at >= shift.from + shift.bytes; });
    auto stayed = std::find_if(short_clusters.begin(), short_clusters.end(),
                               [&](const PlacedCluster& c) { return c.at >= shift.from; });
    auto start = std::find_if(shift.longer.begin(), shift.longer.end(),
                              [&](const PlacedCluster& c) { return c.at >= shift.from; });
    if (moved == shift.longer.end() || stayed == short_clusters.end() || start == shift.longer.end() ||
        moved->at != shift.from + shift.bytes || stayed->at != shift.from || start->at != shift.from ||
        shift.longer.end() - moved != short_clusters.end() - stayed)
        return false;
    shift.cell = start->first_cell;
    long cells = moved->first_cell - shift.cell;
    if (stayed->first_cell != shift.cell || cells <= 0 || cells >= editor.columns)
        return false;
    shift.cells = static_cast<int>(cells);
    for (auto a = moved, b = stayed; a != shift.longer.end(); ++a, ++b)
        if (a->first_cell != b->first_cell + cells || a->end_cell != b->end_cell + cells)
            return false;
    return true;
}

// The bytes that draw the clusters of the longer line whose cells start in [first, end), from
// the spot of first on; false when a cluster there runs on past end or starts before first.
bool draw_cells(const Editor& editor, const Shift& shift, long first, long end, std::string& out, Spot& at)
{
    const std::string& longer = shift.insertion ? editor.line : editor.shown;
    for (const PlacedCluster& c : shift.longer) {
        if (c.end_cell <= first || c.first_cell >= end || c.first_cell == c.end_cell)
            continue;
        if (c.first_cell < first || c.end_cell > end)
            return false;
        move_to(at, editor.columns, out, spot_of(c.first_cell, editor.columns));
        lay_out(std::string_view(longer).substr(c.at, c.size), editor.gbk, at, editor.columns, &out);
    }
    return true;
}

// Text typed or taken out in the middle of a line, made by the terminal's own insert or
// delete of columns: on the row of the change, and on each later row of the line the cells
// that move over its start are written again. False, with nothing written, where the terminal
// cannot or the change is no shift, or the line would need a row not on the terminal yet.
bool draw_by_shifting(Editor& editor, std::string& out)
{
    Shift shift;
    if (!find_shift(editor, shift))
        return false;
    const int columns = editor.columns;
    const std::string room = shift.insertion ? columns_inserted(shift.cells) : columns_deleted(shift.cells);
    long end = shift.longer.back().end_cell;  // the longer line's end
    if (room.empty() || end >= static_cast<long>(editor.bottom_row + 1) * columns)
        return false;
    std::string bytes;
    Spot at = editor.at;
    const long width = shift.cells;
    const int first_row = static_cast<int>(shift.cell / columns);
    const int last_row = static_cast<int>((end - 1) / columns);
    if (shift.insertion) {
        move_to(at, columns, bytes, spot_of(shift.cell, columns));
        bytes += room;
        if (!draw_cells(editor, shift, shift.cell, shift.cell + width, bytes, at))
            return false;
        for (int row = first_row + 1; row <= last_row; ++row) {
            long row_start = static_cast<long>(row) * columns;
            move_to(at, columns, bytes, {row, 0});
            if (row_start < end - width)
                bytes += room;  // the row has text to move along
            if (!draw_cells(editor, shift, row_start, row_start + width, bytes, at))
                return false;
        }
    } else {
        move_to(at, columns, bytes, spot_of(shift.cell, columns));
        bytes += room;
        for (int row = first_row + 1; row <= last_row; ++row) {
            long row_start = static_cast<long>(row) * columns;
            // The shorter line's cells at the end of the row before are the longer's at this
            // row's start, drawn where they come to be.
            std::string moved;
            Spot there = spot_of(row_start - width, columns);
            Spot drawn = there;
            for (const PlacedCluster& c : shift.longer) {
                if (c.first_cell >= row_start && c.first_cell < row_start + width && c.first_cell != c.end_cell) {
                    if (c.end_cell > row_start + width)
                        return false;
                    lay_out(std::string_view(editor.shown).substr(c.at, c.size), editor.gbk, drawn, columns, &moved);
                }
            }
            if (!moved.empty()) {
                move_to(at, columns, bytes, there);
                bytes += moved;
                at = drawn;
            }
            move_to(at, columns, bytes, {row, 0});
            bytes += room;
        }
    }
    out += bytes;
    editor.at = at;
    editor.shown = editor.line;
    editor.shown_end = end_of(editor, editor.line.size());
    return true;
}

void set_echo(Editor& editor);

// Brings the terminal up to date with the line in one write: the prompt and the line from the
// start when they are to be drawn whole, otherwise from the first change on, and then the
// cursor in its place. A row that fills up is left to the terminal's own wrap, so the rows of
// one line stay one line to the terminal.
void draw(Editor& editor)
{
    std::string out(static_cast<std::size_t>(editor.bells), '\a');
    editor.bells = 0;
    std::size_t from = editor.line.size();
    Spot start;
    if (needs_whole_drawing(editor, from, start)) {
        draw_prompt(editor, out);
        from = 0;
        start = editor.at;
    }
    if (from < std::max(editor.line.size(), editor.shown.size()) && !draw_by_shifting(editor, out))
        draw_line_from(editor, from, start, out);
    place_cursor(editor, out);
    if (!out.empty())
        write_out(out);
    editor.undrawn = false;
    set_echo(editor);
}

// What Ctrl-C leaves on the terminal from here: the cursor after the line, then the
// terminal's echo of Ctrl-C and a line end.
void set_echo(Editor& editor)
{
    Spot at = editor.at;
    std::string moves;
    Spot end = cursor_spot(editor.prompt_end, editor.line, editor.line.size(), editor.gbk, editor.columns);
    if (end.row > editor.bottom_row) {
        move_to(at, editor.columns, moves, {editor.shown_end.row, 0});
        moves += '\n';
    } else {
        move_to(at, editor.columns, moves, end);
    }
    set_interrupt_echo(moves);
}

void ring_bell(Editor& editor)
{
    ++editor.bells;
}

// Keeps the line as it is before a change, for Ctrl-_; a run of typed characters is one step.
void remember(Editor& editor, Command command)
{
    if (command == Command::insert && editor.last == Command::insert)
        return;
    if (editor.undo.size() == MAX_UNDO_STEPS)
        editor.undo.erase(editor.undo.begin());
    editor.undo.push_back({editor.line, editor.cursor});
}

// Text goes in at the cursor, whole or not at all: past max_bytes the bell instead, once in
// REFUSAL_BELL_GAP however fast refused keys come, so that a long paste into a full line
// rings a few times and is not answered byte for byte.
bool insert(Editor& editor, Command command, const std::string& text)
{
    if (editor.line.size() + text.size() > editor.max_bytes) {
        auto now = std::chrono::steady_clock::now();
        if (now - editor.last_refusal_bell >= REFUSAL_BELL_GAP) {
            editor.last_refusal_bell = now;
            ring_bell(editor);
        }
        editor.refused = true;
        return false;
    }
    remember(editor, command);
    editor.line.insert(editor.cursor, text);
    editor.cursor += text.size();
    return true;
}

void erase(Editor& editor, Command command, std::size_t from, std::size_t to)
{
    remember(editor, command);
    editor.line.erase(from, to - from);
    editor.cursor = from;
}

// Kills go to Ctrl-Y's text; kills one after another gather into one text, in line order.
void kill(Editor& editor, Command command, std::size_t from, std::size_t to)
{
    if (from == to) {
        ring_bell(editor);
        return;
    }
    std::string text = editor.line.substr(from, to - from);
    bool gathering = editor.last == Command::kill_to_end || editor.last == Command::kill_to_start ||
                     editor.last == Command::kill_word_back || editor.last == Command::kill_word_forward ||
                     editor.last == Command::kill_blank_word;
    if (!gathering)
        editor.killed = text;
    else if (to <= editor.cursor && from < editor.cursor)
        editor.killed = text + editor.killed;
    else
        editor.killed += text;
    erase(editor, command, from, to);
}

std::size_t next_cluster(const Editor& editor, std::size_t at)
{
    return at + cluster_length(editor.line, at, editor.gbk);
}

// Words as Readline takes them: runs of letters, digits and ideographs. Backward: over what is
// no word, then over the word; forward the same way.
std::size_t word_start(const Editor& editor)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < editor.cursor; at = next_cluster(editor, at))
        starts.push_back(at);
    std::size_t first = starts.size();
    while (first > 0 && !is_word_cluster(editor.line, starts[first - 1], editor.gbk))
        --first;
    while (first > 0 && is_word_cluster(editor.line, starts[first - 1], editor.gbk))
        --first;
    return first < starts.size() ? starts[first] : editor.cursor;
}

std::size_t word_end(const Editor& editor)
{
    std::size_t at = editor.cursor;
    while (at < editor.line.size() && !is_word_cluster(editor.line, at, editor.gbk))
        at = next_cluster(editor, at);
    while (at < editor.line.size() && is_word_cluster(editor.line, at, editor.gbk))
        at = next_cluster(editor, at);
    return at;
}

// Ctrl-W and the terminal's word erase, as Readline's: back over blanks, then over what is not
// blank.
std::size_t blank_word_start(const Editor& editor)
{
    std::size_t at = editor.cursor;
    auto blank_before = [&](std::size_t i) { return editor.line[i - 1] == ' ' || editor.line[i - 1] == '\t'; };
    while (at > 0 && blank_before(at))
        --at;
    while (at > 0 && !blank_before(at))
        --at;
    return at;  // a blank is one byte, so this is a character's start
}

// Up and Down: the line shown so far is kept (an earlier one with its changes) and the
// next one older or newer takes its place, the cursor at its end.
void recall(Editor& editor, Command command, bool older)
{
    if (older ? editor.recalled == 0 : editor.recalled == editor.history.size()) {
        ring_bell(editor);
        return;
    }
    remember(editor, command);
    (editor.recalled == editor.history.size() ? editor.new_line : editor.history[editor.recalled]) = editor.line;
    if (older)
        --editor.recalled;
    else
        ++editor.recalled;
    editor.line = editor.recalled == editor.history.size() ? editor.new_line : editor.history[editor.recalled];
    editor.cursor = editor.line.size();
}

// Ctrl-T: the cluster before the cursor and the one under it change places and the cursor
// goes on past both; at the end of the line, the last two.
void transpose(Editor& editor, Command command)
{
    if (editor.cursor == 0 || editor.line.size() == cluster_length(editor.line, 0, editor.gbk)) {
        ring_bell(editor);
        return;
    }
    std::size_t middle = editor.cursor == editor.line.size() ? previous_cluster(editor.line, editor.cursor, editor.gbk)
                                                              : editor.cursor;
    std::size_t first = previous_cluster(editor.line, middle, editor.gbk);
    std::size_t last = next_cluster(editor, middle);
    remember(editor, command);
    std::string swapped = editor.line.substr(middle, last - middle) + editor.line.substr(first, middle - first);
    editor.line.replace(first, last - first, swapped);
    editor.cursor = last;
}

void undo(Editor& editor)
{
    if (editor.undo.empty()) {
        ring_bell(editor);
        return;
    }
    editor.line = std::move(editor.undo.back().line);
    editor.cursor = std::min(editor.undo.back().cursor, editor.line.size());
    editor.undo.pop_back();
}

Command control_key(unsigned char byte)
{
    switch (byte) {
    case control('A'): return Command::home;
    case control('B'): return Command::left;
    case control('D'): return Command::erase_or_end;
    case control('E'): return Command::end;
    case control('F'): return Command::right;
    case control('H'): case DELETE_BYTE: return Command::backspace;
    case control('I'): return Command::insert;  // a tab is typed as it is
    case control('J'): case control('M'): return Command::enter;
    case control('K'): return Command::kill_to_end;
    case control('L'): return Command::clear_screen;
    case control('N'): return Command::newer;
    case control('P'): return Command::older;
    case control('T'): return Command::transpose;
    case control('U'): return Command::kill_to_start;
    case control('V'): return Command::quote;
    case control('W'): return Command::kill_blank_word;
    case control('Y'): return Command::yank;
    case UNDO_BYTE: return Command::undo;
    default: return Command::none;
    }
}

// What a key does. The terminal's own erase, kill and word-erase characters come first, as
// they would in the terminal's canonical mode.
Command command_of(const Editor& editor, const Key& key)
{
    switch (key.name) {
    case KeyName::ended: return Command::ended;
    case KeyName::up: return key.meta ? Command::none : Command::older;
    case KeyName::down: return key.meta ? Command::none : Command::newer;
    case KeyName::right: return key.meta ? Command::word_right : Command::right;
    case KeyName::left: return key.meta ? Command::word_left : Command::left;
    case KeyName::word_right: return Command::word_right;
    case KeyName::word_left: return Command::word_left;
    case KeyName::home: return key.meta ? Command::none : Command::home;
    case KeyName::end: return key.meta ? Command::none : Command::end;
    case KeyName::delete_key: return key.meta ? Command::none : Command::erase;
    case KeyName::escape:
    case KeyName::unknown: return Command::none;
    case KeyName::character: break;
    }
    auto byte = static_cast<unsigned char>(key.text[0]);
    bool single = key.text.size() == 1;
    if (key.meta) {
        if (single && (byte == DELETE_BYTE || byte == control('H')))
            return Command::kill_word_back;
        if (single && (byte == '\r' || byte == '\n'))
            return Command::enter;  // Escape and then Enter at once still hands the line over
        switch (single ? byte | 0x20 : 0) {
        case 'b': return Command::word_left;
        case 'f': return Command::word_right;
        case 'd': return Command::kill_word_forward;
        default: return Command::none;
        }
    }
    if (single && byte != '\r' && byte != '\n') {
        const EditingCharacters& own = editor.characters;
        if (byte == own.erase)
            return Command::backspace;
        if (byte == own.kill)
            return Command::kill_to_start;
        if (byte == own.word_erase)
            return Command::kill_blank_word;
    }
    if (single && (byte < 0x20 || byte == DELETE_BYTE))
        return control_key(byte);
    return Command::insert;
}

// Text typed, quoted with Ctrl-V or yanked goes in at the cursor.
void type_in(Editor& editor, Command command, const Key& key, KeyReader& keys)
{
    if (command == Command::insert) {
        insert(editor, command, key.text);
    } else if (command == Command::quote) {
        Key quoted = keys.read_quoted();
        if (quoted.name == KeyName::character)
            insert(editor, command, quoted.text);
    } else if (editor.killed.empty()) {
        ring_bell(editor);
    } else {
        insert(editor, command, editor.killed);
    }
}

// The cursor moves over clusters or words, or to an end; the bell where it cannot.
void move_cursor(Editor& editor, Command command)
{
    const std::size_t size = editor.line.size();
    switch (command) {
    case Command::left:
        if (editor.cursor == 0)
            ring_bell(editor);
        else
            editor.cursor = previous_cluster(editor.line, editor.cursor, editor.gbk);
        break;
    case Command::right:
        if (editor.cursor == size)
            ring_bell(editor);
        else
            editor.cursor = next_cluster(editor, editor.cursor);
        break;
    case Command::word_left: editor.cursor = word_start(editor); break;
    case Command::word_right: editor.cursor = word_end(editor); break;
    case Command::home: editor.cursor = 0; break;
    default: editor.cursor = size; break;
    }
}

// A cluster erased on either side of the cursor, or text killed for Ctrl-Y.
void take_out(Editor& editor, Command command)
{
    const std::size_t size = editor.line.size();
    switch (command) {
    case Command::backspace:
        if (editor.cursor == 0)
            ring_bell(editor);
        else
            erase(editor, command, previous_cluster(editor.line, editor.cursor, editor.gbk), editor.cursor);
        break;
    case Command::erase:
    case Command::erase_or_end:
        if (editor.cursor == size)
            ring_bell(editor);
        else
            erase(editor, command, editor.cursor, next_cluster(editor, editor.cursor));
        break;
    case Command::kill_to_end: kill(editor, command, editor.cursor, size); break;
    case Command::kill_to_start: kill(editor, command, 0, editor.cursor); break;
    case Command::kill_word_back: kill(editor, command, word_start(editor), editor.cursor); break;
    case Command::kill_word_forward: kill(editor, command, editor.cursor, word_end(editor)); break;
    default: kill(editor, command, blank_word_start(editor), editor.cursor); break;
    }
}

// Carries out one command on the line; the drawing comes later.
void carry_out(Editor& editor, Command command, const Key& key, KeyReader& keys)
{
    switch (command) {
    case Command::insert:
    case Command::quote:
    case Command::yank: type_in(editor, command, key, keys); break;
    case Command::left:
    case Command::right:
    case Command::word_left:
    case Command::word_right:
    case Command::home:
    case Command::end: move_cursor(editor, command); break;
    case Command::backspace:
    case Command::erase:
    case Command::erase_or_end:
    case Command::kill_to_end:
    case Command::kill_to_start:
    case Command::kill_word_back:
    case Command::kill_word_forward:
    case Command::kill_blank_word: take_out(editor, command); break;
    case Command::older: recall(editor, command, true); break;
    case Command::newer: recall(editor, command, false); break;
    case Command::undo: undo(editor); break;
    case Command::transpose: transpose(editor, command); break;
    case Command::clear_screen:
        clear_terminal(editor.terminal);
        editor.at = {};
        editor.whole = true;
        break;
    case Command::none:
    case Command::enter:
    case Command::ended: break;
    }
    editor.last = command;
}

// Where the terminal's cursor is after the window's width changed, counted from the prompt's
// first row, for a terminal that wraps its rows again to the new width, as tmux and most
// terminals today do: the cells from the prompt's start stay one run, so the cursor stays
// after as many cells as before. Resizes one after another each keep that count. (A terminal
// that does not wrap again keeps its rows: narrower, the drawing then starts rows higher, over
// what was above the prompt; wider, the rows of the prompt drawn before stay above it.)
Spot rewrapped(Spot at, int from_columns, int to_columns)
{
    int cells = at.row * from_columns + at.column;
    return {cells / to_columns, cells % to_columns};
}

// The keys' bytes from the terminal. Meanwhile the line is drawn again, whole, after the
// program went on from Ctrl-Z (on the row where the shell left the cursor) or the window
// changed its width.
class EditorKeyBytes final : public KeyBytes {
public:
    explicit EditorKeyBytes(Editor& editor) : editor_(editor) {}

    int next(int timeout_ms) override
    {
        for (;;) {
            int byte = ahead_ != NOTHING_AHEAD ? std::exchange(ahead_, NOTHING_AHEAD) : next_edit_byte(editor_.terminal, timeout_ms);
            if (byte == KEYS_CONTINUED) {
                editor_.at = {};
            } else if (byte == KEYS_RESIZED) {
                int columns = terminal_columns();
                editor_.at = rewrapped(editor_.at, editor_.columns, columns);
                editor_.columns = columns;
                // A window dragged to its size sends one change after another: the line is
                // drawn once they stop, so that no drawing meant for one width meets the next.
                ahead_ = next_edit_byte(editor_.terminal, RESIZES_SETTLE_MS);
                if (ahead_ == KEYS_ENDED)
                    ahead_ = NOTHING_AHEAD;
                else if (ahead_ == KEYS_RESIZED)
                    continue;
            } else {
                return byte;
            }
            editor_.whole = true;
            if (!input_waiting())
                draw(editor_);
        }
    }

private:
    static constexpr int NOTHING_AHEAD = -100;
    Editor& editor_;
    int ahead_ = NOTHING_AHEAD;  // what came while the window's changes settled, taken next
};

// Non-empty lines join the history for Up and Down, a line the same as the one before
// only once.
void remember_line(std::vector<std::string>& history, const std::string& typed)
{
    if (!typed.empty() && (history.empty() || history.back() != typed))
        history.push_back(typed);
}

// Reads keys until Enter or the end of input. The terminal is brought up to date whenever no
// further key is waiting, so a paste costs one drawing, not one a key.
EditedLine edit(Editor& editor)
{
    EditorKeyBytes bytes(editor);
    KeyReader keys(bytes, editor.gbk);
    // Right after the prompt the line is empty and the cursor stands where the prompt ends, as a
    // drawing would leave them, and the key wait has set the interrupt's echo a drawing would
    // set; only a prompt that fills its last row has the cursor go on to the next one first.
    if (editor.prompt_end.column >= editor.columns)
        draw(editor);
    for (;;) {
        Key key = keys.read();
        Command command = command_of(editor, key);
        if (command == Command::ended || (command == Command::erase_or_end && editor.line.empty())) {
            draw(editor);
            return EditedLine::ended;
        }
        if (command == Command::enter)
            break;
        editor.refused = false;
        carry_out(editor, command, key, keys);
        editor.undrawn = editor.undrawn || !editor.refused;
        // A refused key costs no look at the input: a paste into a full line goes at the speed
        // of its reads.
        if ((editor.undrawn || editor.bells > 0) && !input_waiting() && !resize_waiting())
            draw(editor);
    }
    editor.cursor = editor.line.size();
    draw(editor);
    // The next output starts on a row of its own; a cursor already at the start of one (an
    // empty line behind no prompt, or a full last row) stays where it is.
    if (editor.at.column > 0)
        write_out("\n");
    return EditedLine::typed;
}

}  // namespace

std::size_t read_input(TerminalState&, char* buffer, std::size_t size)
{
    for (;;) {
        ssize_t n = read(STDIN_FILENO, buffer, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

EditedLine edit_line(TerminalState& terminal, const std::string& prompt, std::size_t max_bytes, bool typed_gbk,
                     std::string& line)
{
    Editor editor(terminal);
    editor.prompt = prompt;
    editor.max_bytes = max_bytes;
    editor.columns = terminal_columns();
    editor.gbk = typed_gbk;
    editor.recalled = editor.history.size();
    lay_out(prompt, editor.gbk, editor.prompt_end, editor.columns);
    editor.at = editor.prompt_end;
    editor.shown_end = editor.prompt_end;
    editor.bottom_row = editor.prompt_end.row;
    write_out(prompt);
    if (!begin_key_wait(terminal))
        return EditedLine::ended;
    editor.characters = editing_characters();
    EditedLine outcome = edit(editor);
    end_key_wait(terminal);
    if (outcome == EditedLine::typed) {
        remember_line(editor.history, editor.line);
        line = editor.line;
    }
    return outcome;
}
