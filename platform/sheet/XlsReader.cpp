/*
 * Turns the bytes of an old spreadsheet into rows of cell texts. CompoundFile first joins the
 * workbook stream from its scattered sectors. readGlobals then collects what cells refer to:
 * shared strings, which formats show dates, the date system and where the first worksheet starts.
 * readSheet walks that worksheet's records and puts texts into a sparse map, which
 * readXlsFirstSheet lays out as a full rectangle. Damage found on the way throws Broken, and
 * readXlsFirstSheet turns that into false and a reason.
 */
#include "platform/sheet/XlsReader.h"
#include "platform/sys/Systemtekst.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// ---- The compound file ---------------------------------------------------------------------

struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Either value ends a walk along a sector chain. readFat() also skips both in its list of table
// sectors, where unused slots hold them.
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFree = 0xFFFFFFFF;

// The offset is signed so that a negative one is caught as well. In 10 bytes, offset 8 is the last
// that passes; 9 throws.
quint16 u16(const QByteArray& b, qsizetype at) {
    if (at < 0 || at + 2 > b.size())
        throw Broken("read beyond the data");
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray& b, qsizetype at) {
    if (at < 0 || at + 4 > b.size())
        throw Broken("read beyond the data");
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint8 u8(const QByteArray& b, qsizetype at) {
    if (at < 0 || at >= b.size())
        throw Broken("read beyond the data");
    return quint8(b.at(at));
}

double f64(const QByteArray& b, qsizetype at) {
    if (at < 0 || at + 8 > b.size())
        throw Broken("read beyond the data");
    return qFromLittleEndian<double>(b.constData() + at);
}

// Gives access to the named streams packed inside one file. Long streams occupy ordinary sectors
// and short ones 64-byte mini sectors, each kind linked by its own table of successors.
class CompoundFile {
public:
    // The order of the steps matters: chain() needs m_sector and m_fat, entry() needs m_directory,
    // and short streams can be read only once m_miniStream and m_miniFat are filled.
    explicit CompoundFile(const QByteArray& data) : m_data(data) {
        static const char kMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (data.size() < 512 || std::memcmp(data.constData(), kMagic, 8) != 0)
            throw Broken("not a compound file");
        const quint16 shift = u16(data, 30);
        if ((shift != 9 && shift != 12) || u16(data, 32) != 6)
            throw Broken("bad sector size");
        // A shift of 9 gives sectors of 512 bytes, 12 gives 4096.
        m_sector = 1 << shift;
        m_cutoff = u32(data, 56);
        readFat();
        m_directory = chain(u32(data, 48), m_fat, false);
        // Entry 0 is the root. Its own chain, read through the ordinary table, holds the mini
        // sectors of all short streams.
        const Entry root = entry(0);
        m_miniStream = readChain(root.start, root.size, m_fat, false);
        const QByteArray miniFat = chain(u32(data, 60), m_fat, false);
        for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4)
            m_miniFat << u32(miniFat, i);
    }

    // The stream of the given name directly below the root (first match), or throws.
    QByteArray stream(const QStringList& names) const {
        // Entries are tried in stored order, so the lowest matching entry wins, whatever the order
        // of `names`.
        for (qsizetype i = 0; i * 128 < m_directory.size(); ++i) {
            const Entry e = entry(int(i));
            // The size decides which table `start` belongs to. With a cutoff of 4096, a stream of
            // 4095 bytes is read from mini sectors and one of 4096 from ordinary sectors; the
            // wrong table would follow an unrelated chain.
            if (e.type == 2 && names.contains(e.name, Qt::CaseInsensitive))
                return e.size < m_cutoff ? readChain(e.start, e.size, m_miniFat, true)
                                         : readChain(e.start, e.size, m_fat, false);
        }
        throw Broken("no workbook stream");
    }

private:
    struct Entry {
        QString name;
        int type = 0;
        quint32 start = 0;
        quint32 size = 0;
    };

    // Decodes one 128-byte directory entry. The stored name length is in bytes and includes the
    // closing zero, which the loop leaves out: 18 bytes give the 8 characters of "Workbook".
    // Lengths above 64 are cut to the size of the name field.
    Entry entry(int i) const {
        const qsizetype at = qsizetype(i) * 128;
        if (at + 128 > m_directory.size())
            throw Broken("directory entry beyond the directory");
        Entry e;
        const int bytes = qMin<int>(u16(m_directory, at + 64), 64);
        for (int c = 0; c + 2 < bytes; c += 2)
            e.name += QChar(u16(m_directory, at + c));
        e.type = quint8(m_directory.at(at + 66));
        e.start = u32(m_directory, at + 116);
        e.size = u32(m_directory, at + 120);
        return e;
    }

    // The header takes up the first sector's place, hence the + 1: with 512-byte sectors, sector 0
    // starts at byte 512. Widening `n` before the multiplication keeps large numbers from
    // wrapping.
    QByteArray sector(quint32 n) const {
        const qsizetype at = (qsizetype(n) + 1) * m_sector;
        if (at + m_sector > m_data.size())
            throw Broken("sector beyond the file");
        return m_data.mid(at, m_sector);
    }

    // Builds m_fat in two steps: first the list of sectors holding the table, then their contents.
    // The header has room for 109 sector numbers; more come from a chain of list sectors, whose
    // last 4 bytes name the next one. A 512-byte list sector thus holds 127 numbers and a link.
    void readFat() {
        QVector<quint32> fatSectors;
        for (int i = 0; i < 109; ++i)
            fatSectors << u32(m_data, 76 + 4 * i);
        quint32 difat = u32(m_data, 68);
        // Without this record of visited sectors, a damaged link pointing backwards would keep the
        // loop going forever.
        QSet<quint32> seen;
        while (difat != kEndOfChain && difat != kFree) {
            if (seen.contains(difat))
                throw Broken("loop in the sector chain");
            seen.insert(difat);
            const QByteArray s = sector(difat);
            for (int i = 0; i < m_sector / 4 - 1; ++i)
                fatSectors << u32(s, 4 * i);
            difat = u32(s, m_sector - 4);
        }
        // The tables must be joined in list order, because a position in m_fat is the number of
        // the sector it describes. With 512-byte sectors, the second table begins with the
        // successor of sector 128.
        for (quint32 f : std::as_const(fatSectors)) {
            if (f == kFree || f == kEndOfChain)
                continue;
            const QByteArray s = sector(f);
            for (int i = 0; i < m_sector / 4; ++i)
                m_fat << u32(s, 4 * i);
        }
    }

    // Joins the sectors of a chain, where fat[n] names the successor of n: from start 5, with
    // fat[5] = 9 and fat[9] = kEndOfChain, the result is sectors 5 and 9. A start that is already
    // an end mark gives no bytes. A repeated or out-of-range number throws, so the walk is bounded
    // by the table's size.
    QByteArray chain(quint32 start, const QVector<quint32>& fat, bool mini) const {
        QByteArray out;
        QSet<quint32> seen;
        for (quint32 n = start; n != kEndOfChain && n != kFree;) {
            if (seen.contains(n) || n >= quint32(fat.size()))
                throw Broken("bad sector chain");
            seen.insert(n);
            if (mini) {
                const qsizetype at = qsizetype(n) * m_miniSector;
                if (at + m_miniSector > m_miniStream.size())
                    throw Broken("mini sector beyond the mini stream");
                out += m_miniStream.mid(at, m_miniSector);
            } else {
                out += sector(n);
            }
            n = fat.at(n);
        }
        return out;
    }

    // A chain yields whole sectors, so the padding is cut off: a 1000-byte stream in two 512-byte
    // sectors comes back as 1000 bytes, not 1024.
    QByteArray readChain(quint32 start, quint32 size, const QVector<quint32>& fat,
                         bool mini) const {
        const QByteArray all = chain(start, fat, mini);
        if (all.size() < qsizetype(size))
            throw Broken("stream shorter than its size");
        return all.left(size);
    }

    QByteArray m_data;
    int m_sector = 512;
    int m_miniSector = 64;
    quint32 m_cutoff = 4096;
    // Indexed by sector number; the value is the next sector of the same chain. m_miniFat works
    // likewise for mini sectors.
    QVector<quint32> m_fat;
    QVector<quint32> m_miniFat;
    QByteArray m_directory;
    QByteArray m_miniStream;
};

// ---- The workbook stream -------------------------------------------------------------------

struct Record {
    quint16 type = 0;
    QByteArray data;
    qsizetype offset = 0; // of the record's header in the stream
};

// Splits the stream into records from `from` up to and including the first end record, so a
// worksheet's records don't run into the next one's. Each has a 4-byte header: type, then length
// of the data. Fewer than 4 leftover bytes end the list quietly, while a length reaching past the
// stream throws.
QVector<Record> records(const QByteArray& s, qsizetype from) {
    QVector<Record> out;
    for (qsizetype at = from; at + 4 <= s.size();) {
        Record r{u16(s, at), {}, at};
        const quint16 length = u16(s, at + 2);
        if (at + 4 + length > s.size())
            throw Broken("record beyond the stream");
        r.data = s.mid(at + 4, length);
        at += 4 + length;
        out << r;
        if (r.type == 0x000A) // EOF of this substream
            break;
    }
    return out;
}

// Reads `count` characters at `at` of `b`, compressed (one byte each, the low byte of UTF-16)
// or not; moves `at` past them.
QString characters(const QByteArray& b, qsizetype& at, int count, bool wide) {
    QString out;
    for (int i = 0; i < count; ++i) {
        if (wide) {
            out += QChar(u16(b, at));
            at += 2;
        } else {
            if (at >= b.size())
                throw Broken("string beyond the record");
            out += QChar(char16_t(quint8(b.at(at))));
            at += 1;
        }
    }
    return out;
}

// An XLUnicodeString: 16-bit count, flags, characters.
QString unicodeString(const QByteArray& b, qsizetype at) {
    const int count = u16(b, at);
    // Skips the count and the flags byte. The flags are then read at `at - 1` while the arguments
    // are evaluated, before characters() moves `at`.
    at += 3;
    return characters(b, at, count, u8(b, at - 1) & 0x01);
}

// The shared strings of an SST record and its CONTINUE records. A string's characters may be
// split at a record boundary, where the next record starts with a fresh compression flag.
QStringList sharedStrings(const QVector<QByteArray>& parts) {
    QStringList out;
    if (parts.isEmpty())
        return out;
    int part = 0;
    QByteArray b = parts[0];
    // The strings start after two 32-bit counts; the second one, at offset 4, says how many are
    // stored.
    qsizetype at = 8;
    const quint32 unique = u32(b, 4);
    // Leaves `at` on the first byte of the new part. Only a part that begins in the middle of a
    // text has a flag byte there, so skipping it is left to the caller.
    const auto nextPart = [&] {
        if (++part >= parts.size())
            throw Broken("shared strings end early");
        b = parts[part];
        at = 0;
    };
    for (quint32 i = 0; i < unique; ++i) {
        if (at >= b.size())
            nextPart();
        int count = u16(b, at);
        const quint8 flags = u8(b, at + 2);
        at += 3;
        bool wide = flags & 0x01;
        // Both optional sizes precede the text and must be read in this order, though what they
        // measure comes after it.
        const int runs = (flags & 0x08) ? u16(b, at) : 0;
        if (flags & 0x08)
            at += 2;
        const quint32 extra = (flags & 0x04) ? u32(b, at) : 0;
        if (flags & 0x04)
            at += 4;
        QString text;
        while (count > 0) {
            // Whole characters left in this part. For a 10-character compressed string with 4
            // bytes left, 4 are taken here; if the next part's flag says wide, the other 6 are
            // read as two bytes each.
            int room = int((b.size() - at) / (wide ? 2 : 1));
            if (room == 0) {
                nextPart();
                wide = u8(b, 0) & 0x01;
                at = 1;
                room = int((b.size() - at) / (wide ? 2 : 1));
                if (room == 0)
                    throw Broken("empty continuation of a string");
            }
            const int now = qMin(count, room);
            text += characters(b, at, now, wide);
            count -= now;
        }
        // Formatting runs and the phonetic block follow the text; they may cross parts too.
        qsizetype skip = qsizetype(runs) * 4 + extra;
        // A part boundary inside these blocks has no flag byte, so counting resumes at byte 0 of
        // the next part.
        while (skip > 0) {
            if (at >= b.size())
                nextPart();
            const qsizetype now = qMin(skip, b.size() - at);
            at += now;
            skip -= now;
        }
        out << text;
    }
    return out;
}

// Built-in number formats that show dates.
bool isDateFormat(int id, const QHash<int, QString>& formats) {
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    const auto f = formats.constFind(id);
    if (f == formats.constEnd())
        return false;
    bool quoted = false;
    bool bracket = false;
    // A day, month or year letter makes a custom format a date, unless it stands in quotes or
    // brackets: "dd.mm.yyyy" is one, but the d in "[Red]0.00" doesn't count.
    for (QChar c : *f) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'[')
            bracket = true;
        else if (c == u']')
            bracket = false;
        else if (!quoted && !bracket && QStringLiteral("dmyDMY").contains(c))
            return true;
    }
    return false;
}

// What readSheet() needs from the part of the stream before the worksheets.
struct Workbook {
    QStringList strings;
    QVector<bool> dateXf; // by XF index
    bool date1904 = false;
    // Offset in the workbook stream, where records() starts reading; -1 until a worksheet is
    // found.
    qsizetype firstSheet = -1;
};

Workbook readGlobals(const QByteArray& s) {
    const QVector<Record> globals = records(s, 0);
    if (globals.isEmpty() || globals[0].type != 0x0809 || u16(globals[0].data, 0) != 0x0600)
        throw Broken("not a BIFF8 workbook");
    Workbook wb;
    QHash<int, QString> formats;
    QVector<int> xfFormats;
    QVector<QByteArray> sst;
    bool inSst = false;
    for (const Record& r : globals) {
        // A continuation belongs to the shared strings only while it follows them without a break;
        // after any other record it is ignored.
        if (r.type == 0x003C && inSst) {
            sst << r.data;
            continue;
        }
        inSst = false;
        switch (r.type) {
        case 0x00FC:
            sst = {r.data};
            inSst = true;
            break;
        case 0x041E:
            formats.insert(u16(r.data, 0), unicodeString(r.data, 2));
            break;
        case 0x00E0:
            xfFormats << u16(r.data, 2);
            break;
        case 0x0022:
            wb.date1904 = u16(r.data, 0) == 1;
            break;
        case 0x0085:
            // The first entry with a zero type byte is kept; later ones don't replace it.
            if (wb.firstSheet < 0 && u8(r.data, 5) == 0)
                wb.firstSheet = u32(r.data, 0);
            break;
        default:
            break;
        }
    }
    if (wb.firstSheet < 0)
        throw Broken("no worksheet");
    wb.strings = sharedStrings(sst);
    // Resolved after the loop, so the result doesn't depend on whether a format's definition came
    // before the XF records using it.
    for (int f : std::as_const(xfFormats))
        wb.dateXf << isDateFormat(f, formats);
    return wb;
}

// Unpacks a number squeezed into 32 bits. Bit 1 selects a signed 30-bit integer, otherwise the
// upper bits are the top of a double whose remaining bits are zero; bit 0 asks for division by
// 100. So 493803 is 123450 with both bits set, giving 1234.5, and 0x3FF00000 gives 1.
double rkValue(quint32 rk) {
    double v = 0;
    if (rk & 0x02) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100 : v;
}

// The date of a serial day as the spreadsheet shows it. The 1900 calendar counts 1 January
// 1900 as day 1 and has a 29 February 1900 (day 60) that never was; day 0 shows as 0 January.
// Those two come out as the spreadsheet shows them, so a reader takes them for no date.
QString dateText(const Workbook& wb, qint64 day) {
    const QString format = QStringLiteral("MM/dd/yyyy");
    if (wb.date1904)
        return QDate(1904, 1, 1).addDays(day).toString(format);
    if (day == 0)
        return QStringLiteral("01/00/1900");
    if (day == 60)
        return QStringLiteral("02/29/1900");
    // The base moves back a day after the invented leap day: day 59 counts from 31 December and
    // gives 02/28/1900, day 61 counts from 30 December and gives 03/01/1900.
    return QDate(1899, 12, day < 60 ? 31 : 30).addDays(day).toString(format);
}

// Any time of day is dropped from a date: 45000.75 in a date format gives 03/15/2023 in the 1900
// calendar. An `xf` outside the table means a plain number.
QString numberText(const Workbook& wb, int xf, double v) {
    if (!std::isfinite(v))
        return {};
    // Dates go up to the year 9999, serial 2958465.
    if (xf >= 0 && xf < wb.dateXf.size() && wb.dateXf[xf] && v >= 0 && v < 2958466)
        return dateText(wb, qint64(std::floor(v)));
    // The bound keeps the conversion to qint64 in range. Other values get 15 significant digits,
    // which hides binary rounding: 0.1 + 0.2 comes out as 0.3.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

// The size of a BIFF8 worksheet.
constexpr quint32 kMaxRows = 65536;
constexpr quint16 kMaxColumns = 256;
// Caps the rectangle that is laid out, well under the 65536 * 256 = 16777216 cells the two limits
// above would allow.
constexpr qint64 kMaxCells = 1000000;

// Cells are sparse, keyed by row and column in one number: row 2, column 3 is 2 * 65536 + 3 =
// 131075. Setting a cell twice keeps the later text.
struct Sheet {
    quint32 firstRow = 0, lastRow = 0; // last + 1
    quint16 firstCol = 0, lastCol = 0; // last + 1
    QHash<quint64, QString> cells;
    void set(quint32 row, quint32 col, const QString& text) {
        cells.insert((quint64(row) << 16) | col, text);
    }
};

// Collects the cell values that have a text. Cell records begin with row and column, and those
// with a number have its XF index at offset 4, which numberText() uses to tell dates from numbers.
Sheet readSheet(const Workbook& wb, const QByteArray& s) {
    const QVector<Record> recs = records(s, wb.firstSheet);
    Sheet sheet;
    qint64 pendingFormula = -1; // row << 16 | col of a formula whose text follows
    for (const Record& r : recs) {
        const QByteArray& d = r.data;
        switch (r.type) {
        case 0x0200:
            // A damaged file must not make us lay out more cells than a sheet can hold.
            sheet.lastRow = qMin<quint32>(u32(d, 4), kMaxRows);
            // The end is limited first and the start then held to it, so the unsigned difference
            // last - first can't wrap; a reversed range becomes empty.
            sheet.firstRow = qMin(u32(d, 0), sheet.lastRow);
            sheet.lastCol = qMin<quint16>(u16(d, 10), kMaxColumns);
            sheet.firstCol = qMin(u16(d, 8), sheet.lastCol);
            break;
        case 0x00FD: { // LABELSST
            // An index beyond the shared strings gives an empty cell instead of rejecting the
            // file.
            const quint32 i = u32(d, 6);
            sheet.set(u16(d, 0), u16(d, 2),
                      i < quint32(wb.strings.size()) ? wb.strings[i] : QString());
            break;
        }
        case 0x0204: // LABEL
            sheet.set(u16(d, 0), u16(d, 2), unicodeString(d, 6));
            break;
        case 0x0203: { // NUMBER
            sheet.set(u16(d, 0), u16(d, 2), numberText(wb, u16(d, 4), f64(d, 6)));
            break;
        }
        case 0x027E: // RK
            sheet.set(u16(d, 0), u16(d, 2), numberText(wb, u16(d, 4), rkValue(u32(d, 6))));
            break;
        case 0x00BD: { // MULRK
            const quint16 row = u16(d, 0);
            quint16 col = u16(d, 2);
            // Each cell takes 6 bytes, XF index and packed number, and the final 2 bytes are not a
            // cell. A 24-byte record therefore holds 3 cells, at offsets 4, 10 and 16.
            for (qsizetype at = 4; at + 6 <= d.size() - 2; at += 6)
                sheet.set(row, col++, numberText(wb, u16(d, at), rkValue(u32(d, at + 2))));
            break;
        }
        case 0x0205: // BOOLERR
            // An error value sets nothing, so its cell comes out empty.
            if (u8(d, 7) == 0)
                sheet.set(u16(d, 0), u16(d, 2),
                          u8(d, 6) ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            break;
        case 0x0006: { // FORMULA: its cached result
            const quint16 row = u16(d, 0), col = u16(d, 2);
            // With 0xFFFF in its top two bytes the result would be no finite number, so that
            // pattern marks another kind of result, given by byte 6. Kinds other than text and
            // logical leave the cell unset.
            if (u16(d, 12) != 0xFFFF) {
                sheet.set(row, col, numberText(wb, u16(d, 4), f64(d, 6)));
            } else if (u8(d, 6) == 0) {
                pendingFormula = (qint64(row) << 16) | col;
            } else if (u8(d, 6) == 1) {
                sheet.set(row, col, u8(d, 8) ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            }
            break;
        }
        case 0x0207: // STRING: the text of the formula before
            if (pendingFormula >= 0)
                sheet.set(quint32(pendingFormula >> 16), quint32(pendingFormula & 0xFFFF),
                          unicodeString(d, 0));
            // Cleared so that a further text record without its own formula can't overwrite this
            // cell.
            pendingFormula = -1;
            break;
        default:
            break;
        }
    }
    return sheet;
}

} // namespace

// Broken can be thrown only before the first row is added, so `cells` is empty whenever this
// returns false. `error` may be null and is left untouched on success.
bool readXlsFirstSheet(const QByteArray& bytes, QVector<QStringList>& cells, QString* error) {
    cells.clear();
    try {
        const CompoundFile file(bytes);
        const QByteArray stream = file.stream({QStringLiteral("Workbook"), QStringLiteral("Book")});
        const Workbook wb = readGlobals(stream);
        const Sheet sheet = readSheet(wb, stream);
        const int width = sheet.lastCol - sheet.firstCol;
        // A list is a few hundred cells; a range this large is a damaged file.
        if (qint64(sheet.lastRow - sheet.firstRow) * width > kMaxCells)
            throw Broken("used range too large");
        // Cells without a record become empty texts, which keeps every row equally wide. A used
        // range B2:D5 has rows 1 to 5 and columns 1 to 4, ends excluded, and gives 4 rows of 3
        // texts.
        for (quint32 row = sheet.firstRow; row < sheet.lastRow; ++row) {
            QStringList line;
            for (quint32 col = sheet.firstCol; col < quint32(sheet.firstCol + width); ++col)
                line << sheet.cells.value((quint64(row) << 16) | col)
                            .normalized(QString::NormalizationForm_C);
            cells << line;
        }
        return true;
    } catch (const Broken& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

// Only a failure to open the file is reported here; the contents are judged by the overload for
// bytes.
bool readXlsFirstSheet(const QString& file, QVector<QStringList>& cells, QString* error) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        cells.clear();
        if (error)
            *error = Systemtekst::kanIkkeLese(file, f);
        return false;
    }
    return readXlsFirstSheet(f.readAll(), cells, error);
}
