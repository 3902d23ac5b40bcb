#include "vectortext.h"

#include "anyplotdevice.h"
#include "primitiv.h"
#include "talvoopt.h"
#include "vectorfont.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
const ushort kLineFeed = 0x000A;
const ushort kReplacement = 0xFFFD;
const double kPi = 3.14159265358979323846;

int32_t Clamp32(int64_t value)
{
  return int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value)));
}

int32_t Clamp32(double value)
{
  if (!(value == value))
    return 0;
  return int32_t(std::max<double>(INT32_MIN, std::min<double>(INT32_MAX, value)));
}

int64_t RoundAway(double value)
{
  return int64_t(value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5));
}

int Sign(double value)
{
  return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// ---- The legacy font's data ----

// A font in the CHR stroke-font form, as read.
struct tLegacyFontData
{
  bool loaded = false;
  int firstCode = 0;
  int lastCode = -1;
  int capHeight = 1;
  QVector<QVector<quint8>> strokes;  // two bytes per point, by code - first
  QVector<int> widths;               // by code - first
};

tLegacyFontData& LegacyFont()
{
  static tLegacyFontData font;
  return font;
}

int SignedSeven(quint8 byte)
{
  const int value = byte & 0x7F;
  return (value & 0x40) ? value - 128 : value;
}

// The legacy font, loaded on first use when start-up has not loaded it.
const tLegacyFontData& UsableLegacyFont()
{
  if (!LegacyFont().loaded)
    LoadLegacyStrokeFont();
  return LegacyFont();
}
}  // namespace

// The legacy stroke font bound to one layout.
class cLegacyStrokeFont
{
public:
  cLegacyStrokeFont(const cVectorTextLayout& layout) : m_Layout(layout)
  {
    const tLegacyFontData& font = UsableLegacyFont();
    const double size = layout.Size();
    const double base = layout.StrokeWidth() < layout.Size() ? size - layout.StrokeWidth() : size;
    const double capHeight = std::max(1, font.capHeight);
    m_StrokeScale = 1.16766467 / capHeight * base;
    m_AdvanceScale = 1.0742514964 / capHeight * size;
  }

  // The font's width of a mapped code (0 outside the font's codes).
  int CodeWidth(int code) const
  {
    const tLegacyFontData& font = LegacyFont();
    if (code < font.firstCode || code > font.lastCode)
      return 0;
    return font.widths.value(code - font.firstCode);
  }

  int32_t LineWidth(const QString& line) const
  {
    int64_t sum = 0;
    for (const QChar c : line)
      sum += CodeWidth(LegacyFontCode(c.unicode()));
    return Clamp32(std::trunc(double(sum) * m_AdvanceScale));
  }

  int32_t TextWidth(const QString& text) const
  {
    int64_t widest = 0;
    for (const QString& line : text.split(QChar(kLineFeed)))
    {
      int64_t sum = 0;
      for (const QChar c : line)
        sum += CodeWidth(LegacyFontCode(c.unicode()));
      widest = std::max(widest, sum);
    }
    return Clamp32(std::trunc(double(widest) * m_AdvanceScale));
  }

  // Positions on the strokes of a character; false when the character ends
  // the text (a code outside the font's range).
  bool Position(ushort c)
  {
    const tLegacyFontData& font = LegacyFont();
    const int code = LegacyFontCode(c == kLineFeed ? ushort(' ') : c);
    m_Code = code;
    return code >= font.firstCode && code <= font.lastCode;
  }

  int32_t AdvanceOf(ushort c) const
  {
    return Clamp32(std::trunc(CodeWidth(LegacyFontCode(c == kLineFeed ? ushort(' ') : c)) * m_AdvanceScale));
  }

  int NextPoint(int32_t& position, int32_t& x, int32_t& y) const
  {
    const tLegacyFontData& font = LegacyFont();
    if (position < 0 || m_Code < font.firstCode || m_Code > font.lastCode)
      return TSC_END;
    const QVector<quint8>& bytes = font.strokes.at(m_Code - font.firstCode);
    if (position + 1 >= bytes.size())
      return TSC_END;
    const quint8 bx = bytes.at(position);
    const quint8 by = bytes.at(position + 1);
    const bool fx = (bx & 0x80) != 0;
    const bool fy = (by & 0x80) != 0;
    if (!fx && !fy)
      return TSC_END;
    position += 2;
    x = Clamp32(std::trunc(m_StrokeScale * SignedSeven(bx)));
    y = Clamp32(std::trunc(m_StrokeScale * SignedSeven(by)));
    if (fx && fy)
      return TSC_LINE;
    return fx ? TSC_MOVE : TSC_LEGACY_TURN;
  }

private:
  const cVectorTextLayout& m_Layout;
  double m_StrokeScale = 0;
  double m_AdvanceScale = 0;
  int m_Code = 0;
};

// ---- Built-in font lookup ----

ushort FindGlyph(ushort c)
{
  return VectorFontSpacing.contains(c) ? c : kReplacement;
}

// ---- Layout ----

cVectorTextLayout::cVectorTextLayout(int32_t size, uint8_t ratio, bool legacyFont, const QString& text)
    : m_Size(size), m_Text(text)
{
  const int64_t byRatio = RoundAway(double(size) * ratio / 100.0);
  const int64_t limited = std::min<int64_t>(64000000, byRatio);
  m_StrokeWidth = Clamp32(RoundAway(double(limited) / 8128.0) * 8128);
  m_Gap = Clamp32(int64_t(size) * 10 / 100);
  const double q = std::clamp((double(size) / 320000.0 - 1.5) / 2.0, 0.0, 1.0);
  m_AdvanceUnit = (double(size) - m_Gap) / 36.0 * (1.2 - 0.2 * q);
  m_GlyphUnit = m_StrokeWidth < size ? (double(size) - m_StrokeWidth) / 36.0 : double(size) / 36.0;
  if (legacyFont)
    m_Legacy.reset(new cLegacyStrokeFont(*this));
  m_Width = TextWidth(text);
}

cVectorTextLayout::~cVectorTextLayout() = default;

int32_t cVectorTextLayout::GlyphSpacing(ushort c, bool hasPrevious, bool hasNext, int32_t& before, int32_t& width,
                                        int32_t& after) const
{
  const tGlyphSpacing record = VectorFontSpacing.value(FindGlyph(c));
  const double b = record.m_Before;
  const double w = record.m_Width;
  const double a = record.m_After;
  const double drawn = std::trunc(m_GlyphUnit * w);
  const double extra = m_AdvanceUnit * w - drawn;
  const double halfGap = m_Gap / 2;
  const double eb = m_AdvanceUnit * b - halfGap;
  const double ea = m_AdvanceUnit * a - halfGap;
  double share = 0.5;
  if (Sign(eb) + Sign(ea) > 0)
    share = eb / (eb + ea);
  before = hasPrevious ? Clamp32(std::trunc(m_AdvanceUnit * b + extra * share)) : m_StrokeWidth / 2;
  after = hasNext ? Clamp32(std::trunc(m_AdvanceUnit * a + extra * (1 - share))) : m_StrokeWidth / 2;
  width = Clamp32(drawn);
  return Clamp32(int64_t(before) + width + after);
}

int32_t cVectorTextLayout::StringWidth(const QString& piece, bool hasPrevious, bool hasNext) const
{
  if (m_Legacy)
    return m_Legacy->LineWidth(piece);
  int64_t sum = 0;
  const int count = piece.size();
  for (int i = 0; i < count; ++i)
  {
    int32_t before = 0, width = 0, after = 0;
    sum += GlyphSpacing(piece.at(i).unicode(), i > 0 || hasPrevious, i < count - 1 || hasNext, before, width,
                        after);
  }
  return Clamp32(sum);
}

int32_t cVectorTextLayout::TextWidth(const QString& text) const
{
  if (m_Legacy)
    return m_Legacy->TextWidth(text);
  int32_t widest = 0;
  for (const QString& line : text.split(QChar(kLineFeed)))
    widest = std::max(widest, StringWidth(line, false, false));
  return widest;
}

int cVectorTextLayout::NextChar()
{
  if (m_CharIndex < m_Text.size())
    ++m_CharIndex;
  m_StrokePosition = -1;
  if (m_CharIndex >= m_Text.size())
    return -1;
  const ushort c = m_Text.at(m_CharIndex).unicode();
  if (m_Legacy)
  {
    m_CurrentChar = c;
    if (!m_Legacy->Position(c))
    {
      m_CharIndex = m_Text.size();
      return -1;
    }
  }
  else
  {
    m_CurrentChar = FindGlyph(c);
  }
  m_StrokePosition = 0;
  return 0;
}

void cVectorTextLayout::CurrentGlyphSpacing(int32_t& before, int32_t& width, int32_t& after) const
{
  before = width = after = 0;
  if (m_CharIndex < 0 || m_CharIndex >= m_Text.size())
    return;
  const ushort c = m_Text.at(m_CharIndex).unicode();
  if (m_Legacy)
  {
    width = m_Legacy->AdvanceOf(c);
    return;
  }
  const bool hasPrevious = m_CharIndex > 0 && m_Text.at(m_CharIndex - 1).unicode() != kLineFeed;
  const bool hasNext = m_CharIndex + 1 < m_Text.size() && m_Text.at(m_CharIndex + 1).unicode() != kLineFeed;
  GlyphSpacing(c, hasPrevious, hasNext, before, width, after);
}

int cVectorTextLayout::NextStrokePoint(int32_t& x, int32_t& y)
{
  if (m_StrokePosition < 0)
    return TSC_END;
  if (m_Legacy)
    return m_Legacy->NextPoint(m_StrokePosition, x, y);
  const QVector<quint8> bytes = VectorFontStrokes.value(m_CurrentChar);
  if (m_StrokePosition + 1 >= bytes.size())
    return TSC_END;
  const quint8 bx = bytes.at(m_StrokePosition);
  const quint8 by = bytes.at(m_StrokePosition + 1);
  m_StrokePosition += 2;
  x = Clamp32(std::trunc(m_GlyphUnit * (bx & 0x7F)));
  y = Clamp32(std::trunc(m_GlyphUnit * ((by & 0x7F) - VectorFontBaseline)));
  const bool fx = (bx & 0x80) != 0;
  const bool fy = (by & 0x80) != 0;
  if (fx && fy)
    return TSC_ARC;
  if (fx)
    return TSC_LINE;
  return fy ? TSC_TURN : TSC_MOVE;
}

// ---- Legacy stroke font ----

int LegacyFontCode(ushort c)
{
  const int last = UsableLegacyFont().lastCode;
  if (c != 0 && c < 256 && int(c) <= last)
    return c;
  switch (c)
  {
  case 915: return 212;
  case 931: return 245;
  case 937: return 219;
  case 945: return 211;
  case 946: return 223;
  case 947: return 254;
  case 948: return 217;
  case 956: return 181;
  case 960: return 210;
  case 963: return 213;
  case 8709: return 221;
  case 8712: return 175;
  case 8734: return 253;
  case 8804: return 190;
  case 8805: return 143;
  default: return '?';
  }
}

namespace
{
// The character whose built-in glyph the program's legacy font draws at a
// code: the characters that the code mapping sends there, else the Latin-1
// character.
ushort LegacySourceChar(int code)
{
  static const ushort kSpecial[][2] = {{212, 915}, {245, 931}, {219, 937}, {211, 945}, {223, 946},
                                       {254, 947}, {217, 948}, {181, 956}, {210, 960}, {213, 963},
                                       {221, 8709}, {175, 8712}, {253, 8734}, {190, 8804}, {143, 8805}};
  for (const auto& entry : kSpecial)
    if (entry[0] == code)
      return entry[1];
  return ushort(code);
}

void PutWord(QByteArray& data, int at, int value)
{
  data[at] = char(value & 0xFF);
  data[at + 1] = char((value >> 8) & 0xFF);
}

void AppendPoint(QByteArray& out, double x, double y, bool fx, bool fy)
{
  const int ix = std::clamp(int(std::lround(x)), -64, 63);
  const int iy = std::clamp(int(std::lround(y)), -64, 63);
  out.append(char((ix & 0x7F) | (fx ? 0x80 : 0)));
  out.append(char((iy & 0x7F) | (fy ? 0x80 : 0)));
}

// The strokes of one built-in glyph at half scale in the legacy encoding;
// arcs become short lines.
QByteArray LegacyGlyphStrokes(ushort c)
{
  QByteArray out;
  const double k = 0.5;
  cVectorFontGlyphReader reader(FindGlyph(c));
  QPointF current(0, 0);
  QPointF direction(0, 0);
  int x = 0, y = 0;
  for (int kind = reader.Next(x, y); kind != VFS_END; kind = reader.Next(x, y))
  {
    const QPointF point(x, y);
    switch (kind)
    {
    case VFS_MOVE:
      AppendPoint(out, k * x, k * y, true, false);
      break;
    case VFS_TANGENT:
      AppendPoint(out, k * x, k * y, false, true);
      direction = point - current;
      break;
    case VFS_LINE:
      AppendPoint(out, k * x, k * y, true, true);
      direction = point - current;
      break;
    case VFS_ARC:
    {
      const tVectorFontArc arc = VectorFontArcGeometry(current, direction, point);
      if (arc.valid)
      {
        const double start = std::atan2(current.y() - arc.centre.y(), current.x() - arc.centre.x());
        const double sweep = (arc.ccw ? 1 : -1) * arc.sweep * kPi / 180.0;
        const int steps = std::max(2, int(std::ceil(std::fabs(arc.sweep) / 22.5)));
        for (int i = 1; i < steps; ++i)
        {
          const double angle = start + sweep * i / steps;
          AppendPoint(out, k * (arc.centre.x() + arc.radius * std::cos(angle)),
                      k * (arc.centre.y() + arc.radius * std::sin(angle)), true, true);
        }
        direction = arc.endDirection;
      }
      else
      {
        direction = point - current;
      }
      AppendPoint(out, k * x, k * y, true, true);
      break;
    }
    default:
      break;
    }
    current = point;
  }
  out.append(char(0));
  out.append(char(0));
  return out;
}
}  // namespace

QByteArray LegacyStrokeFontData()
{
  static QByteArray cached;
  if (!cached.isEmpty())
    return cached;
  const int first = 32;
  const int count = 224;  // 32 to 255
  QByteArray data("Talvo legacy stroke font\r\n");
  data.append(char(26));
  const int headerOffsetAt = data.size();
  data.append(2, char(0));
  const int h = data.size();
  data.append(16 + 3 * count, char(0));
  data[h] = '+';
  PutWord(data, h + 1, count);
  data[h + 4] = char(first);
  data[h + 8] = char(18);
  PutWord(data, headerOffsetAt, h);
  const int strokesAt = data.size();
  PutWord(data, h + 5, strokesAt - h);
  QByteArray strokes;
  for (int i = 0; i < count; ++i)
  {
    const ushort c = LegacySourceChar(first + i);
    PutWord(data, h + 16 + 2 * i, strokes.size());
    const tGlyphSpacing spacing = VectorFontGlyphSpacing(c);
    const int advance = int(std::lround(0.5 * (spacing.m_Before + spacing.m_Width + spacing.m_After)));
    data[h + 16 + 2 * count + i] = char(std::clamp(advance, 0, 255));
    strokes.append(LegacyGlyphStrokes(c));
  }
  data.append(strokes);
  cached = data;
  return cached;
}

bool LoadLegacyStrokeFont(const QByteArray& data)
{
  const auto byteAt = [&data](int at) { return at >= 0 && at < data.size() ? int(quint8(data.at(at))) : -1; };
  const auto wordAt = [&byteAt](int at) {
    const int low = byteAt(at);
    const int high = byteAt(at + 1);
    return low < 0 || high < 0 ? -1 : low | (high << 8);
  };
  const int marker = data.left(128).indexOf(char(26));
  if (marker < 0)
    return false;
  const int h = wordAt(marker + 1);
  if (h < 0)
    return false;
  const int count = byteAt(h + 1);
  const int first = byteAt(h + 4);
  const int definitions = wordAt(h + 5);
  const int capHeight = byteAt(h + 8);
  if (count <= 0 || first < 0 || definitions < 0 || capHeight <= 0)
    return false;
  const int strokesStart = h + definitions;
  tLegacyFontData font;
  font.firstCode = first;
  font.lastCode = first + count - 1;
  font.capHeight = capHeight;
  for (int i = 0; i < count; ++i)
  {
    const int offset = wordAt(h + 16 + 2 * i);
    const int width = byteAt(h + 16 + 2 * count + i);
    if (offset < 0 || width < 0)
      return false;
    QVector<quint8> points;
    for (int at = strokesStart + offset;; at += 2)
    {
      const int bx = byteAt(at);
      const int by = byteAt(at + 1);
      if (bx < 0 || by < 0)
        break;  // a character running past the data ends there
      if (!(bx & 0x80) && !(by & 0x80))
        break;
      points.append(quint8(bx));
      points.append(quint8(by));
    }
    font.strokes.append(points);
    font.widths.append(width);
  }
  font.loaded = true;
  LegacyFont() = font;
  return true;
}

bool LoadLegacyStrokeFont()
{
  return LoadLegacyStrokeFont(LegacyStrokeFontData());
}

// ---- Overline markup ----

namespace
{
class cOverlineParser
{
public:
  explicit cOverlineParser(tOverlineText& result) : m_Result(result) {}

  void Append(QChar c) { m_Current.append(c); }

  // Ends the current segment and toggles the overline state. Segments on a
  // line alternate plain (even) and overlined (odd); an empty segment keeps
  // a skipped position.
  void EndSegment()
  {
    if (!m_Current.isEmpty())
    {
      if ((m_OnLine % 2 == 1) != m_Overlined)
        Add(QString(QLatin1String("")));
      Add(m_Current);
      if (m_Overlined)
        m_Result.hasOverline = true;
    }
    m_Current.clear();
    m_Overlined = !m_Overlined;
  }

  void LineBreak()
  {
    EndSegment();
    m_Result.segments.append(QString(QChar(kLineFeed)));
    m_OnLine = 0;
    m_Overlined = false;
  }

  bool Overlined() const { return m_Overlined; }

private:
  void Add(const QString& segment)
  {
    m_Result.segments.append(segment);
    ++m_OnLine;
  }

  tOverlineText& m_Result;
  QString m_Current;
  bool m_Overlined = false;
  int m_OnLine = 0;
};

bool EndsNoOverline(QChar c)
{
  return c == QLatin1Char(' ') || c == QLatin1Char('!') || c == QLatin1Char('"') || c == QLatin1Char('\'') ||
         c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}');
}
}  // namespace

tOverlineText ParseOverlineText(const QString& text)
{
  tOverlineText result;
  result.source = text;
  int first = -1;
  for (int i = 0; i < text.size() && first < 0; ++i)
  {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\\') || c == QLatin1Char('!') || c == QLatin1Char('\r') || c == QChar(kLineFeed))
      first = i;
  }
  if (first < 0)
  {
    result.plainText = text;
    return result;
  }
  cOverlineParser parser(result);
  for (int i = 0; i < first; ++i)
    parser.Append(text.at(i));
  const int count = text.size();
  for (int i = first; i < count; ++i)
  {
    const QChar c = text.at(i);
    if (c == QChar(kLineFeed))
    {
      parser.LineBreak();
    }
    else if (c == QLatin1Char('\r'))
    {
    }
    else if ((c == QLatin1Char(' ') || c == QLatin1Char(',')) && parser.Overlined())
    {
      parser.EndSegment();
      parser.Append(c);
    }
    else if (c == QLatin1Char('!'))
    {
      if (parser.Overlined())
        parser.EndSegment();
      else if (i + 1 < count && !EndsNoOverline(text.at(i + 1)))
        parser.EndSegment();
      else
        parser.Append(c);
    }
    else if (c == QLatin1Char('\\'))
    {
      if (i + 1 >= count)
        break;
      parser.Append(text.at(++i));
    }
    else
    {
      parser.Append(c);
    }
  }
  result.endsOutsideOverline = !parser.Overlined();
  parser.EndSegment();
  result.plainText = result.segments.isEmpty() ? text : result.segments.join(QString());
  return result;
}

namespace
{
// Walks the segments with a running x; width(segment, has previous, has
// next) measures a segment.
template <typename Measure>
QVector<int32_t> RangesOf(const tOverlineText& parsed, Measure width)
{
  QVector<int32_t> ranges;
  const QString lineFeed = QString(QChar(kLineFeed));
  int64_t x = 0;
  int onLine = 0;
  bool before = false;
  const int count = parsed.segments.size();
  for (int i = 0; i < count; ++i)
  {
    const QString& segment = parsed.segments.at(i);
    if (segment == lineFeed)
    {
      ranges << -1 << 0;
      x = 0;
      onLine = 0;
      before = false;
      continue;
    }
    const bool after = i + 1 < count && parsed.segments.at(i + 1) != lineFeed;
    const int64_t w = width(segment, before, after);
    if (onLine % 2 == 1)
      ranges << Clamp32(x) << Clamp32(x + w);
    x += w;
    ++onLine;
    if (!segment.isEmpty())
      before = true;
  }
  return ranges;
}
}  // namespace

QVector<int32_t> OverlineRanges(const tOverlineText& parsed, const cVectorTextLayout& layout)
{
  return RangesOf(parsed, [&layout](const QString& segment, bool before, bool after) {
    return int64_t(layout.StringWidth(segment, before, after));
  });
}

QVector<int32_t> OverlineRangesForFont(const tOverlineText& parsed, const QFontMetrics& metrics)
{
  return RangesOf(parsed, [&metrics](const QString& segment, bool, bool) {
    return int64_t(metrics.horizontalAdvance(segment));
  });
}

int32_t OverlineHeight(const cVectorTextLayout& layout)
{
  return Clamp32(int64_t(layout.Size()) + int64_t(layout.StrokeWidth()) * 3 / 2);
}

int32_t OverlineHeightForFont(const QFontMetrics& metrics)
{
  return metrics.boundingRect(QLatin1Char('M')).top() - metrics.lineWidth() * 3 / 2 + 1;
}

// ---- Text width ----

namespace
{
QHash<QString, int32_t>& WidthCache()
{
  static QHash<QString, int32_t> cache;
  return cache;
}

// The system fonts and their metrics, made on first use.
struct tSystemFont
{
  QFont font;
  std::unique_ptr<QFontMetrics> metrics;
  int pixelSize = -1;
};

tSystemFont& SystemFont(int kind)
{
  static tSystemFont proportional{QFont(QStringLiteral("Helvetica")), nullptr, -1};
  static tSystemFont fixed{QFont(QStringLiteral("Courier")), nullptr, -1};
  return kind == 1 ? proportional : fixed;
}

bool MeasuresSystemFonts()
{
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return false;
  const cArgsTalvo* args = TalvoArgs();
  return !(args && args->ExecuteCam);
}
}  // namespace

int32_t TextWidthCached(const QString& text, int32_t size, int ratio, int fontKind, bool legacyFont)
{
  const bool systemFont = (fontKind == 1 || fontKind == 2) && MeasuresSystemFonts();
  QChar letter = legacyFont ? QLatin1Char('O') : QLatin1Char('V');
  if (systemFont)
    letter = fontKind == 1 ? QLatin1Char('P') : QLatin1Char('F');
  const QString key = QStringLiteral("%1%2%3r%4").arg(text).arg(letter).arg(size).arg(ratio);
  QHash<QString, int32_t>& cache = WidthCache();
  const auto hit = cache.constFind(key);
  if (hit != cache.constEnd())
    return hit.value();
  int32_t width = 0;
  if (systemFont)
  {
    tSystemFont& font = SystemFont(fontKind);
    const int pixelSize = Clamp32(int64_t(1.4142135623731 * size / 2828) + 1);
    if (pixelSize != font.pixelSize || !font.metrics)
    {
      font.font.setPixelSize(std::max(1, pixelSize));
      font.pixelSize = pixelSize;
      font.metrics.reset(new QFontMetrics(font.font));
    }
    const int64_t measured = int64_t(font.metrics->horizontalAdvance(text)) * 2828;
    width = Clamp32(measured + measured / 100);
  }
  else
  {
    width = cVectorTextLayout(size, uint8_t(std::clamp(ratio, 0, 255)), legacyFont, text).Width();
  }
  cache.insert(key, width);
  return width;
}

int TextWidthCacheSize()
{
  return WidthCache().size();
}

// ---- Drawing ----

namespace
{
// Strokes one text through a device with a placement that moves along.
class cTextStroker
{
public:
  cTextStroker(AnyPlotDevice& device, int layer, int32_t strokeWidth)
      : m_Device(device), m_Layer(layer), m_StrokeWidth(strokeWidth)
  {
  }

  static void Move(tTransform& placement, int64_t x, int64_t y)
  {
    tRotation none;
    placement.Compose(none, Clamp32(x), Clamp32(y));
  }

  tPoint Map(const tTransform& placement, int32_t x, int32_t y) const
  {
    placement.TransformPoint(x, y);
    return tPoint{x, y};
  }

  void Line(tPoint a, tPoint b) { m_Device.WideLine(a.x, a.y, b.x, b.y, m_StrokeWidth, m_Layer); }

  // An arc from the current point to the point, tangent to the direction.
  void ArcTo(tPoint point)
  {
    const double cx = m_Current.x, cy = m_Current.y;
    const double px = point.x, py = point.y;
    const double dx = m_DirX, dy = m_DirY;
    const double cross = dx * (py - (cy + dy)) - dy * (px - (cx + dx));
    const int o = Sign(cross);
    // Line 1: through the current point along (-o dy, o dx); line 2: through
    // the chord's midpoint along (cur.y - p.y, p.x - cur.x).
    const double ux = -o * dy, uy = o * dx;
    const double mx = double((int64_t(m_Current.x) + point.x) / 2);
    const double my = double((int64_t(m_Current.y) + point.y) / 2);
    const double vx = cy - py, vy = px - cx;
    const double denominator = ux * vy - uy * vx;
    if (o == 0 || denominator == 0 || (ux == 0 && uy == 0) || (vx == 0 && vy == 0))
    {
      Line(m_Current, point);
      m_DirX = px - cx;
      m_DirY = py - cy;
      m_Current = point;
      return;
    }
    const double t = ((mx - cx) * vy - (my - cy) * vx) / denominator;
    const double centreX = cx + t * ux;
    const double centreY = cy + t * uy;
    const double radius = std::hypot(cx - centreX, cy - centreY);
    double start = std::atan2(cy - centreY, cx - centreX);
    double end = std::atan2(py - centreY, px - centreX);
    if (o != 1)
      std::swap(start, end);
    if (end <= start)
      end += 2 * kPi;
    m_Device.Arc(Clamp32(RoundAway(centreX)), Clamp32(RoundAway(centreY)), radius, m_StrokeWidth, start,
                 end - start, 1, m_Layer);
    m_DirX = -o * (py - centreY);
    m_DirY = o * (px - centreX);
    m_Current = point;
  }

  void Step(int code, tPoint point)
  {
    switch (code)
    {
    case TSC_MOVE:
      m_Current = point;
      break;
    case TSC_LINE:
      Line(m_Current, point);
      m_DirX = double(point.x) - m_Current.x;
      m_DirY = double(point.y) - m_Current.y;
      m_Current = point;
      break;
    case TSC_TURN:
    case TSC_LEGACY_TURN:
      m_DirX = double(point.x) - m_Current.x;
      m_DirY = double(point.y) - m_Current.y;
      m_Current = point;
      break;
    case TSC_ARC:
      ArcTo(point);
      break;
    default:
      break;
    }
  }

  void StartGlyph()
  {
    m_DirX = 0;
    m_DirY = 0;
  }

private:
  AnyPlotDevice& m_Device;
  int m_Layer;
  int32_t m_StrokeWidth;
  tPoint m_Current;
  double m_DirX = 0;
  double m_DirY = 0;
};
}  // namespace

void AnyPlotDevice::Text(int32_t size, int ratio, int /*font*/, const tTransform& placement, const QString& text,
                         int layer, int alignment, int lineDistance, const QBrush& /*brush*/)
{
  const tOverlineText parsed = ParseOverlineText(text);
  const uint8_t ratioByte = uint8_t(std::clamp(ratio, 0, 255));
  cVectorTextLayout layout(size, ratioByte, KeepOldVectorFont(), parsed.plainText);
  const QStringList lines = parsed.plainText.split(QChar(kLineFeed));
  const int64_t count = lines.size();
  const int64_t e = lineDistance;
  const int64_t height = e * (count - 1) + size;
  QVector<int32_t> lineWidths;
  int64_t widest = 0;
  for (const QString& line : lines)
  {
    const int32_t w = cVectorTextLayout(size, ratioByte, KeepOldVectorFont(), line).Width();
    lineWidths.append(w);
    widest = std::max<int64_t>(widest, w);
  }
  tTransform p = placement;
  int justify = 0;
  if (alignment > 0 && alignment < 9)
  {
    const int column = alignment % 3;
    const int row = alignment / 3;
    cTextStroker::Move(p, -(widest * column / 2), -(height * row / 2));
    justify = column;
  }
  const auto offset = [&](int i) {
    return i < lineWidths.size() ? (widest - lineWidths.at(i)) * justify / 2 : 0;
  };
  tRotation rotation = p.Rotation();
  if (rotation.IsUpsideDown(TrueTextOrientation(), VerticalTextDown() != 0))
  {
    tRotation halfTurn(2048);
    p.Compose(halfTurn, Clamp32(widest), Clamp32(height));
  }
  if (!TrueTextOrientation() && p.IsMirrored())
  {
    const int angle = p.Rotation().Angle();
    if (angle == 0 || angle == 2048)
      cTextStroker::Move(p, widest, 0);
    else if (angle == 1024 || angle == 3072)
      cTextStroker::Move(p, 0, height);
    tRotation unmirrored = p.Rotation();
    unmirrored.SetMirrored(false);
    p.SetRotation(unmirrored);
    p.UpdateSinCos();
  }
  cTextStroker::Move(p, 0, e * (count - 1));
  cTextStroker stroker(*this, layer, layout.StrokeWidth());
  if (parsed.hasOverline)
  {
    const QVector<int32_t> ranges = OverlineRanges(parsed, layout);
    const int64_t overline = OverlineHeight(layout);
    int line = 0;
    for (int k = 0; k + 1 < ranges.size(); k += 2)
    {
      if (ranges.at(k) == -1 && ranges.at(k + 1) == 0)
      {
        ++line;
        continue;
      }
      const int32_t y = Clamp32(overline - e * line);
      stroker.Line(stroker.Map(p, Clamp32(offset(line) + ranges.at(k)), y),
                   stroker.Map(p, Clamp32(offset(line) + ranges.at(k + 1)), y));
    }
  }
  cTextStroker::Move(p, 0, layout.StrokeWidth() / 2);
  tTransform lineStart = p;
  cTextStroker::Move(p, offset(0), 0);
  int line = 0;
  while (layout.NextChar() == 0)
  {
    int32_t before = 0, width = 0, after = 0;
    layout.CurrentGlyphSpacing(before, width, after);
    cTextStroker::Move(p, before, 0);
    if (parsed.plainText.at(layout.CurrentIndex()).unicode() == kLineFeed)
    {
      p = lineStart;
      cTextStroker::Move(p, 0, -e);
      lineStart = p;
      ++line;
      cTextStroker::Move(p, offset(line), 0);
      continue;
    }
    stroker.StartGlyph();
    int32_t x = 0, y = 0;
    for (int code = layout.NextStrokePoint(x, y); code != TSC_END; code = layout.NextStrokePoint(x, y))
      stroker.Step(code, stroker.Map(p, x, y));
    cTextStroker::Move(p, int64_t(width) + after, 0);
  }
}
