/*
 * Turns HTML text into a Page: blocks of text, break and picture runs, with the links, pictures,
 * marquee settings and style colours they refer to. Reader passes over the text once; markup
 * consumes tags and hidden content, and addChar takes the characters in between. Open tags live on
 * as state (bold_, link_, sizes_, aligns_) that is copied into each new run, and closeBlock moves
 * the finished block into the page and resets what belongs to one block. Limits on text, runs and
 * pictures shorten the result and set capped instead of failing.
 */
#include "PageReader.h"

#include "Cp932.h"
#include "Services.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace kd::news {
namespace {

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    // The no-break space and the full-width space are not in this list, so they count as visible
    // characters and are not collapsed; the spacing at the end of the ticker's phrases depends on
    // that.
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f' || u == 0x2028 || u == 0x2029;
}

bool isLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return isLetter(c) || (u >= '0' && u <= '9') || u == '-' || u == ':' || u == '_';
}

// The text with ASCII letters in lower case, each character where it was.
QString asciiLower(const QString& s)
{
    QString out = s;
    // The length stays the same, so Reader can search the lowered copy and use the index it finds
    // in the original text.
    for (QChar& c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + 32);
    return out;
}

// A character as the page shows it: controls are dropped (null), the characters the text layout
// takes for its own (object replacement) become U+FFFD.
QChar shown(char32_t u)
{
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return QChar();
    if (u == 0xFFFC || u > 0xFFFF) return QChar(0xFFFD);  // no surrogate pairs from numbers
    // read() hands over one UTF-16 unit at a time, so a surrogate pair standing directly in the
    // text arrives as two halves and becomes two U+FFFD.
    if (u >= 0xD800 && u <= 0xDFFF) return QChar(0xFFFD);
    return QChar(char16_t(u));
}

struct Entity {
    const char* name;
    char16_t value;
};
// Names are compared exactly, so an upper-case AMP matches nothing here and its ampersand stays
// text.
const Entity kEntities[] = {{"amp", '&'},     {"lt", '<'},      {"gt", '>'},        {"quot", '"'},
                            {"apos", '\''},   {"nbsp", 0x00A0}, {"copy", 0x00A9},   {"reg", 0x00AE},
                            {"yen", 0x00A5}, {"middot", 0x00B7}, {"times", 0x00D7}, {"hellip", 0x2026}};

// The value of a digit in base 10 or 16, -1 for none.
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (base == 16 && u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (base == 16 && u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// The character reference at s[pos] == '&': its character (0 when there is none: the "&" is
// text) and the position after it.
std::pair<char32_t, int> entityAt(QStringView s, int pos)
{
    const int n = int(s.size());
    int i = pos + 1;
    if (i < n && s[i] == QLatin1Char('#')) {
        ++i;
        const bool hex = i < n && (s[i] == QLatin1Char('x') || s[i] == QLatin1Char('X'));
        if (hex) ++i;
        const int first = i;
        char32_t value = 0;
        // Eight digits at most keep the value within 32 bits, even in base 16. For "&#x41;" at
        // position 0 the digits begin at 3, the value is 4 * 16 + 1 = 65 ("A"), and the position
        // returned is 6, after the semicolon.
        for (int d; i < n && i - first < 8 && (d = digitValue(s[i], hex ? 16 : 10)) >= 0; ++i)
            value = value * (hex ? 16 : 10) + char32_t(d);
        if (i == first) return {0, pos + 1};
        if (i < n && s[i] == QLatin1Char(';')) ++i;
        // Zero already means "no reference" to the callers, so a written zero is turned into
        // U+FFFD, as is a number above the Unicode range.
        return {value == 0 || value > 0x10FFFF ? 0xFFFD : value, i};
    }
    // The whole run of letters, up to eight, is taken as the name: "&ampx" is looked up as ampx,
    // matches nothing and stays text. The semicolon after a known name is optional.
    int end = i;
    while (end < n && end - i < 8 && isLetter(s[end])) ++end;
    const QString name = s.mid(i, end - i).toString();
    for (const Entity& e : kEntities)
        if (name == QLatin1String(e.name)) return {e.value, end < n && s[end] == QLatin1Char(';') ? end + 1 : end};
    return {0, pos + 1};
}

QString decodeEntities(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size();) {
        if (s[i] != QLatin1Char('&')) {
            out += s[i++];
            continue;
        }
        const auto [value, next] = entityAt(s, i);
        if (value == 0) {
            out += s[i++];
            continue;
        }
        const QChar c = shown(value);
        if (!c.isNull()) out += c;
        i = next;
    }
    return out;
}

// An integer from the digits a value begins with (after blanks and one sign); def without digits.
int leadingInt(const QString& value, int def, bool* signedValue = nullptr)
{
    const QString v = value.trimmed();
    int i = 0;
    int sign = 1;
    if (signedValue) *signedValue = false;
    if (i < v.size() && (v[i] == QLatin1Char('+') || v[i] == QLatin1Char('-'))) {
        sign = v[i] == QLatin1Char('-') ? -1 : 1;
        if (signedValue) *signedValue = true;
        ++i;
    }
    const int first = i;
    qint64 n = 0;
    // Nine digits at most keep the result within an int. "-2px" gives -2 with signedValue set, and
    // "12345678901" gives 123456789.
    for (; i < v.size() && i - first < 9 && v[i].unicode() >= '0' && v[i].unicode() <= '9'; ++i)
        n = n * 10 + (v[i].unicode() - '0');
    return i == first ? def : int(sign * n);
}

// A colour of the style block: a name, or "#" and three or six hexadecimal digits; empty for
// anything else (the rule then gives no colour).
QString cssColor(const QString& value)
{
    const QString v = value.trimmed();
    if (v.isEmpty() || v.size() > 32) return {};
    if (v.startsWith(QLatin1Char('#'))) {
        if (v.size() != 4 && v.size() != 7) return {};
        for (int i = 1; i < v.size(); ++i)
            if (digitValue(v[i], 16) < 0) return {};
        return v;
    }
    for (QChar c : v)
        if (!isLetter(c)) return {};
    return v;
}

void readStyle(const QString& css, PageStyle& style)
{
    QString text = css;
    // The marks become blanks because the opening one stands right before the first selector; left
    // in, it would be part of that selector's name and the body colour would be missed.
    text.replace(QLatin1String("<!--"), QLatin1String(" ")).replace(QLatin1String("-->"), QLatin1String(" "));
    // A:link outweighs A, whatever their order; A:hover outweighs both while the mouse is there.
    QString aColor, aLinkColor;
    // An empty optional means that no rule spoke of underlining, which differs from a rule that
    // turns it off; the fallbacks at the end need that difference.
    std::optional<bool> aUnderline, aLinkUnderline, hoverUnderline;
    for (const QString& rule : text.split(QLatin1Char('}'))) {
        const int open = rule.indexOf(QLatin1Char('{'));
        if (open < 0) continue;
        const QStringList selectors = asciiLower(rule.left(open)).split(QLatin1Char(','));
        for (const QString& declaration : rule.mid(open + 1).split(QLatin1Char(';'))) {
            const int colon = declaration.indexOf(QLatin1Char(':'));
            if (colon < 0) continue;
            const QString property = asciiLower(declaration.left(colon).trimmed());
            const QString value = declaration.mid(colon + 1).trimmed();
            const QString color = property == QLatin1String("color") ? cssColor(value) : QString();
            std::optional<bool> underline;
            if (property == QLatin1String("text-decoration"))
                underline = asciiLower(value).contains(QLatin1String("underline"));
            // Each declaration goes to every selector in the list. For the same selector a later
            // value replaces an earlier one, while an unusable colour leaves the earlier one in
            // place.
            for (const QString& selector : selectors) {
                const QString sel = selector.simplified();
                if (sel == QLatin1String("body") && !color.isEmpty()) style.text = color;
                if (sel == QLatin1String("a")) {
                    if (!color.isEmpty()) aColor = color;
                    if (underline) aUnderline = underline;
                }
                if (sel == QLatin1String("a:link")) {
                    if (!color.isEmpty()) aLinkColor = color;
                    if (underline) aLinkUnderline = underline;
                }
                if (sel == QLatin1String("a:hover")) {
                    if (!color.isEmpty()) style.hover = color;
                    if (underline) hoverUnderline = underline;
                }
            }
        }
    }
    style.link = aLinkColor.isEmpty() ? aColor : aLinkColor;
    // Each state falls back to the weaker one, and links are underlined when nothing is said. With
    // "A" underlined and "A:hover" set to none, linkUnderline is true and hoverUnderline false.
    style.linkUnderline = aLinkUnderline.value_or(aUnderline.value_or(true));
    style.hoverUnderline = hoverUnderline.value_or(style.linkUnderline);
}

struct Tag {
    QString name;  // lower case
    bool end = false;
    bool whole = true;  // false: the page ended inside the tag (it is dropped)
    std::vector<std::pair<QString, QString>> attributes;  // names in lower case, values decoded

    QString attribute(const char* key) const
    {
        // The first of several attributes with the same name wins. A missing attribute and an
        // empty one both give an empty string; has() tells them apart.
        for (const auto& [k, v] : attributes)
            if (k == QLatin1String(key)) return v;
        return {};
    }
    bool has(const char* key) const
    {
        return std::any_of(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == QLatin1String(key); });
    }
};

bool oneOf(const QString& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == QLatin1String(n); });
}

// Holds the position-independent state of one pass over one text. read() moves the page out at its
// end, so an instance serves for a single call.
class Reader {
public:
    explicit Reader(const QString& s) : s_(s), lower_(asciiLower(s)) {}

    Page read()
    {
        const int n = int(s_.size());
        int pos = 0;
        while (pos < n && !full_) {
            const QChar c = s_[pos];
            if (c == QLatin1Char('<')) {
                pos = markup(pos);
            } else if (c == QLatin1Char('&')) {
                const auto [value, next] = entityAt(s_, pos);
                addChar(value == 0 ? U'&' : value);
                pos = value == 0 ? pos + 1 : next;
            } else {
                addChar(c.unicode());
                ++pos;
            }
        }
        // A full page still goes through closeBlock, otherwise the text gathered in the open block
        // would be lost.
        page_.capped = page_.capped || full_;
        closeBlock();
        return std::move(page_);
    }

private:
    // --- Markup ---------------------------------------------------------------------------------

    // Reads what begins with "<" at pos; returns the position after it.
    int markup(int pos)
    {
        const int n = int(s_.size());
        const QChar next = pos + 1 < n ? s_[pos + 1] : QChar();
        if (next == QLatin1Char('!')) {
            if (s_.mid(pos, 4) == QLatin1String("<!--")) {
                const int end = int(s_.indexOf(QLatin1String("-->"), pos + 4));
                // A comment that is not closed swallows the rest of the page.
                return end < 0 ? n : end + 3;
            }
            const int end = int(s_.indexOf(QLatin1Char('>'), pos));
            return end < 0 ? n : end + 1;
        }
        if (next == QLatin1Char('?')) {
            const int end = int(s_.indexOf(QLatin1Char('>'), pos));
            return end < 0 ? n : end + 1;
        }
        Tag tag;
        const int after = readTag(pos, tag);
        // In "5 < 6" no letter follows the sign, so it is shown and reading goes on right after
        // it.
        if (after < 0) {  // no tag: the "<" is text
            addChar(U'<');
            return pos + 1;
        }
        if (!tag.whole) return after;
        handle(tag);
        if (tag.end || !oneOf(tag.name, {"script", "style", "noscript", "title", "textarea", "iframe", "noembed",
                                         "noframes", "template"}))
            return after;
        // Content that is not shown, up to the element's end tag.
        const int end = int(lower_.indexOf(QStringLiteral("</") + tag.name, after));
        // The position returned is that of the end tag itself, which the next call of markup reads
        // as an ordinary tag. Without an end tag the rest of the page counts as hidden content.
        const int stop = end < 0 ? n : end;
        // The first style element sets the page's style; later ones are skipped like other hidden
        // content.
        if (tag.name == QLatin1String("style") && !styleRead_) {
            styleRead_ = true;
            readStyle(s_.mid(after, stop - after), page_.style);
        }
        return stop;
    }

    // The tag at pos, or -1 when "<" begins none there. Returns the position after it.
    int readTag(int pos, Tag& tag) const
    {
        const int n = int(s_.size());
        int i = pos + 1;
        if (i < n && s_[i] == QLatin1Char('/')) {
            tag.end = true;
            ++i;
        }
        if (i >= n || !isLetter(s_[i])) return -1;
        const int nameStart = i;
        while (i < n && isNameChar(s_[i])) ++i;
        tag.name = lower_.mid(nameStart, i - nameStart);
        while (i < n) {
            while (i < n && (isBlank(s_[i]) || s_[i] == QLatin1Char('/'))) ++i;
            if (i >= n) break;
            if (s_[i] == QLatin1Char('>')) return i + 1;
            const int keyStart = i;
            while (i < n && !isBlank(s_[i]) && s_[i] != QLatin1Char('>') && s_[i] != QLatin1Char('/')
                   && s_[i] != QLatin1Char('='))
                ++i;
            // Stepping over the sign is what moves the loop forward here, since neither the blank
            // skipping nor the name scan consumes it.
            if (i == keyStart) {  // a stray "="
                ++i;
                continue;
            }
            const QString key = lower_.mid(keyStart, i - keyStart);
            while (i < n && isBlank(s_[i])) ++i;
            QString value;
            if (i < n && s_[i] == QLatin1Char('=')) {
                ++i;
                while (i < n && isBlank(s_[i])) ++i;
                if (i < n && (s_[i] == QLatin1Char('"') || s_[i] == QLatin1Char('\''))) {
                    const int close = int(s_.indexOf(s_[i], i + 1));
                    // A quote that is not closed runs to the end of the page, so the tag is marked
                    // as not whole and everything from it on is dropped.
                    if (close < 0) break;
                    value = decodeEntities(QStringView(s_).mid(i + 1, close - i - 1));
                    i = close + 1;
                } else {
                    // An unquoted value ends at a blank or a closing bracket but not at a slash,
                    // so an unquoted address stays in one piece.
                    const int valueStart = i;
                    while (i < n && !isBlank(s_[i]) && s_[i] != QLatin1Char('>')) ++i;
                    value = decodeEntities(QStringView(s_).mid(valueStart, i - valueStart));
                }
            }
            // Attributes beyond the 32nd are still read, to find the end of the tag, but not kept.
            if (tag.attributes.size() < 32) tag.attributes.emplace_back(key, value);
        }
        tag.whole = false;  // the page ends inside the tag
        return n;
    }

    void handle(const Tag& tag)
    {
        // A name with no branch here has no effect, so the text inside an unknown element is shown
        // as if the tags were not there.
        const QString& name = tag.name;
        if (name == QLatin1String("br")) {
            if (!tag.end) lineBreak();
        } else if (name == QLatin1String("b")) {
            // A counter lets bold tags nest: text is bold until the outermost one ends. A stray
            // end tag stops at 0 and cannot cancel a later start.
            bold_ = tag.end ? std::max(0, bold_ - 1) : std::min(kMaxNesting, bold_ + 1);
        } else if (name == QLatin1String("a")) {
            // Links do not nest: a start or an end tag closes the link that was open. An anchor
            // without href, or one beyond kMaxPageLinks, leaves its text as plain text.
            link_ = -1;
            const QString href = tag.attribute("href").trimmed();
            if (!tag.end && tag.has("href") && page_.links.size() < kMaxPageLinks) {
                link_ = int(page_.links.size());
                page_.links << href.left(4096);
            }
        } else if (name == QLatin1String("font")) {
            if (tag.end) {
                if (!sizes_.empty()) sizes_.pop_back();
            } else if (int(sizes_.size()) < kMaxNesting) {
                // A FONT tag without a size pushes the current size again, so that its end tag
                // removes its own entry and not that of an outer tag.
                sizes_.push_back(tag.has("size") ? fontSize(tag.attribute("size")) : size());
            }
        } else if (name == QLatin1String("img")) {
            if (!tag.end) picture(tag);
        } else if (name == QLatin1String("center") || name == QLatin1String("div")) {
            block(tag);
        } else if (name == QLatin1String("marquee")) {
            // Both the start and the end of a marquee separate blocks, but the settings come from
            // the first one on the page.
            closeBlock();
            if (!tag.end && !page_.marquee.present) marquee(tag);
        }
    }

    int size() const { return sizes_.empty() ? 3 : sizes_.back(); }

    int fontSize(const QString& value) const
    {
        bool relative = false;
        const int v = leadingInt(value, 0, &relative);
        if (!relative && v == 0) return size();
        // A signed size counts from 3, whatever the current size: "-1" gives 2 and "+9" gives 12,
        // cut to 7. A value without digits, or a plain 0, has already returned the current size.
        return std::clamp(relative ? 3 + v : v, 1, 7);
    }

    PageAlign align() const { return aligns_.empty() ? PageAlign::Left : aligns_.back().second; }

    void block(const Tag& tag)
    {
        if (tag.end) {
            auto it = std::find_if(aligns_.rbegin(), aligns_.rend(), [&](const auto& a) { return a.first == tag.name; });
            // An end tag that matches no open element is ignored and does not even split the
            // block.
            if (it == aligns_.rend()) return;
            closeBlock();
            // Removes the matching element and whatever was opened inside it. With center then div
            // open, the end of center is found at index 0 and both go, so a missing inner end tag
            // cannot keep its alignment alive.
            aligns_.erase(std::prev(it.base()), aligns_.end());
        } else {
            closeBlock();
            // Beyond the nesting limit the tag still starts a new block, which keeps the alignment
            // of its surroundings.
            if (int(aligns_.size()) >= kMaxNesting) return;
            PageAlign a = align();
            if (tag.name == QLatin1String("center")) {
                a = PageAlign::Center;
            } else {
                const QString given = asciiLower(tag.attribute("align").trimmed());
                if (given == QLatin1String("center") || given == QLatin1String("middle")) a = PageAlign::Center;
                if (given == QLatin1String("right")) a = PageAlign::Right;
                if (given == QLatin1String("left") || given == QLatin1String("justify")) a = PageAlign::Left;
            }
            aligns_.emplace_back(tag.name, a);
        }
        // closeBlock set the new block's alignment before the stack changed, so it has to be set
        // again.
        block_.align = align();
    }

    void marquee(const Tag& tag)
    {
        PageMarquee& m = page_.marquee;
        m.present = true;
        const QString direction = asciiLower(tag.attribute("direction").trimmed());
        m.vertical = direction == QLatin1String("up") || direction == QLatin1String("down");
        m.up = direction != QLatin1String("down");
        // Missing or unreadable numbers take the defaults before the range is applied. "up" with
        // an amount of 2 and no delay gives vertical, up, 2 and 85 ms; a delay of 10 would be
        // raised to 60.
        m.amount = std::clamp(leadingInt(tag.attribute("scrollamount"), 6), 1, 100);
        m.delayMs = std::clamp(leadingInt(tag.attribute("scrolldelay"), 85), 60, 10000);
    }

    void picture(const Tag& tag)
    {
        if (blockFull_) return;
        const QUrl url(tag.attribute("src").trimmed(), QUrl::StrictMode);
        if (!isWebAddress(url)) return;
        // One address has one entry however often it is shown, so a picture already listed can
        // still be used after the limit is reached; a new one is left out and marks the page as
        // capped.
        int index = int(page_.pictures.indexOf(url));
        if (index < 0) {
            if (page_.pictures.size() >= kMaxPagePictures) {
                page_.capped = true;
                return;
            }
            index = int(page_.pictures.size());
            page_.pictures << url;
        }
        if (pendingSpace_ && !lineStart_) appendText(QChar(' '));
        PageRun run;
        run.kind = PageRun::Kind::Picture;
        run.picture = index;
        run.link = link_;
        // Width and height are 0 when the tag gives none, or a negative one.
        run.width = std::clamp(leadingInt(tag.attribute("width"), 0), 0, kMaxPictureSide);
        run.height = std::clamp(leadingInt(tag.attribute("height"), 0), 0, kMaxPictureSide);
        addRun(std::move(run));
        pendingSpace_ = false;
        lineStart_ = false;
    }

    // --- Text and blocks ------------------------------------------------------------------------

    void addChar(char32_t u)
    {
        // A blank is merely noted and gets written when something visible follows. "a", three
        // blanks and "b" become "a b", and blanks at the start or end of a line leave nothing.
        if (u < 0x10000 && isBlank(QChar(char16_t(u)))) {
            if (!lineStart_) pendingSpace_ = true;
            return;
        }
        const QChar c = shown(u);
        if (c.isNull() || blockFull_) return;
        if (pendingSpace_ && !lineStart_) appendText(QChar(' '));
        pendingSpace_ = false;
        lineStart_ = false;
        appendText(c);
    }

    void appendText(QChar c)
    {
        if (blockFull_ || full_) return;
        // The character that would pass the limit is replaced by the ellipsis and still added,
        // since blockFull_ is tested before it is set; later ones are refused until closeBlock
        // clears the flag.
        if (blockChars_ >= kMaxBlockChars) {
            blockFull_ = true;
            page_.capped = true;
            c = QChar(0x2026);  // …
        }
        std::vector<PageRun>& runs = block_.runs;
        // Text joins the last run while boldness, size and link are the same; a change in one of
        // them, or a break or picture in between, starts a new run.
        if (runs.empty() || runs.back().kind != PageRun::Kind::Text || runs.back().bold != (bold_ > 0)
            || runs.back().fontSize != size() || runs.back().link != link_) {
            PageRun run;
            run.bold = bold_ > 0;
            run.fontSize = size();
            run.link = link_;
            if (!addRun(std::move(run))) return;
        }
        block_.runs.back().text += c;
        ++blockChars_;
        if (++pageChars_ >= kMaxPageChars) full_ = true;
    }

    void lineBreak()
    {
        if (blockFull_) return;
        pendingSpace_ = false;
        PageRun run;  // in the current font: an empty line is as high as its text would be
        run.kind = PageRun::Kind::Break;
        run.bold = bold_ > 0;
        run.fontSize = size();
        run.link = link_;
        addRun(std::move(run));
        lineStart_ = true;
    }

    bool addRun(PageRun run)
    {
        if (full_) return false;
        // The run that reaches the limit is still stored; full_ refuses the next one and ends the
        // loop in read().
        if (++runs_ >= kMaxPageRuns) full_ = true;
        block_.runs.push_back(std::move(run));
        return true;
    }

    void closeBlock()
    {
        std::vector<PageRun>& runs = block_.runs;
        // An open block without runs is not added, so neighbouring DIV tags leave no empty blocks.
        // A block that holds a single break is added, with its run list emptied.
        if (!runs.empty()) {
            // A line break at the end of a block ends its last line and starts none.
            if (runs.back().kind == PageRun::Kind::Break) runs.pop_back();
            page_.blocks.push_back(std::move(block_));
        }
        block_ = PageBlock();
        block_.align = align();
        pendingSpace_ = false;
        lineStart_ = true;
        blockChars_ = 0;
        blockFull_ = false;
    }

    // The text is referenced, not copied, so the caller's string has to outlive the Reader; in
    // readPage it does.
    const QString& s_;
    const QString lower_;
    Page page_;
    PageBlock block_;
    std::vector<std::pair<QString, PageAlign>> aligns_;  // open CENTER and DIV tags
    std::vector<int> sizes_;                             // open FONT tags
    int bold_ = 0;
    int link_ = -1;
    bool styleRead_ = false;
    bool pendingSpace_ = false;
    bool lineStart_ = true;
    int blockChars_ = 0;
    bool blockFull_ = false;
    int pageChars_ = 0;
    int runs_ = 0;
    bool full_ = false;
};

}  // namespace

Page readPage(const QString& html) { return Reader(html).read(); }

Page readPageBytes(const QByteArray& bytes)
{
    // The bytes are cut before decoding, which bounds the work for a huge file. The reader sees
    // just the shortened text, so the cut has to be reported here.
    Page page = readPage(cp932::decode(bytes.left(kMaxPageBytes)));
    if (bytes.size() > kMaxPageBytes) page.capped = true;
    return page;
}

}  // namespace kd::news
