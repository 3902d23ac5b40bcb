#include "primitiv.h"

#include "cstools.h"
#include "talvoassert.h"
#include "texthelpers.h"

#include <algorithm>
#include <cmath>

namespace
{
// Internal arithmetic runs in 64 bits; results are stored as 32-bit
// coordinates again.
inline int32_t ToCoord(int64_t value) { return static_cast<int32_t>(value); }

// Truncation towards zero of a double that may lie outside the 64-bit range.
inline int64_t Trunc(double value)
{
  if (!(value > -9.2e18 && value < 9.2e18))
    return value > 0 ? INT64_C(9200000000000000000) : value < 0 ? -INT64_C(9200000000000000000) : 0;
  return static_cast<int64_t>(value);
}

constexpr double PI = 3.141592653589793;

void ReportEmptyRect(int line)
{
  TalvoAssert(QStringLiteral("!Empty()"), QStringLiteral("primitiv"), line);
}
}  // namespace

// ---------------------------------------------------------------------------
// tRect

tRect& tRect::Set(int xa, int ya, int xb, int yb)
{
  x1 = std::min(xa, xb);
  x2 = std::max(xa, xb);
  y1 = std::min(ya, yb);
  y2 = std::max(ya, yb);
  return *this;
}

tRect& tRect::AroundPoint(int x, int y)
{
  x1 = ToCoord(int64_t(x) - 5);
  y1 = ToCoord(int64_t(y) - 5);
  x2 = ToCoord(int64_t(x) + 5);
  y2 = ToCoord(int64_t(y) + 5);
  return *this;
}

tRect& tRect::Unite(const tRect& other)
{
  x1 = std::min(x1, other.x1);
  y1 = std::min(y1, other.y1);
  x2 = std::max(x2, other.x2);
  y2 = std::max(y2, other.y2);
  return *this;
}

tRect& tRect::IncludePoint(int x, int y, int margin)
{
  return Unite(tRect(ToCoord(int64_t(x) - margin), ToCoord(int64_t(y) - margin), ToCoord(int64_t(x) + margin),
                     ToCoord(int64_t(y) + margin)));
}

tRect& tRect::Grow(int d)
{
  if (d > 0)
  {
    GrowX(d);
    GrowY(d);
  }
  return *this;
}

tRect& tRect::GrowX(int d)
{
  if (d > 0)
  {
    x1 = ToCoord(int64_t(x1) - d);
    x2 = ToCoord(int64_t(x2) + d);
  }
  return *this;
}

tRect& tRect::GrowY(int d)
{
  if (d > 0)
  {
    y1 = ToCoord(int64_t(y1) - d);
    y2 = ToCoord(int64_t(y2) + d);
  }
  return *this;
}

tRect& tRect::Move(int dx, int dy)
{
  x1 = ToCoord(int64_t(x1) + dx);
  x2 = ToCoord(int64_t(x2) + dx);
  y1 = ToCoord(int64_t(y1) + dy);
  y2 = ToCoord(int64_t(y2) + dy);
  return *this;
}

tRect& tRect::MoveCenterTo(int x, int y)
{
  // Integer division truncates towards zero, as the centre is defined.
  const int64_t cx = (int64_t(x1) + x2) / 2;
  const int64_t cy = (int64_t(y1) + y2) / 2;
  return Move(ToCoord(x - cx), ToCoord(y - cy));
}

tRect& tRect::Scale(double factor)
{
  const int64_t cx = (int64_t(x1) + x2) / 2;
  const int64_t cy = (int64_t(y1) + y2) / 2;
  const int64_t hx = Trunc(double(int64_t(x2) - x1) * factor * 0.5);
  const int64_t hy = Trunc(double(int64_t(y2) - y1) * factor * 0.5);
  x1 = ToCoord(cx - hx);
  x2 = ToCoord(cx + hx);
  y1 = ToCoord(cy - hy);
  y2 = ToCoord(cy + hy);
  return *this;
}

tRect& tRect::Transform(const tTransform& transform)
{
  if (IsEmpty())
    ReportEmptyRect(__LINE__);
  const int ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2;
  int ax = ox1, ay = oy1, bx = ox2, by = oy2;
  transform.TransformPoint(ax, ay);
  transform.TransformPoint(bx, by);
  Set(ax, ay, bx, by);
  if (!transform.Rotation().IsOrthogonal())
  {
    int cx = ox1, cy = oy2, dx = ox2, dy = oy1;
    transform.TransformPoint(cx, cy);
    transform.TransformPoint(dx, dy);
    IncludePoint(cx, cy, 0);
    IncludePoint(dx, dy, 0);
  }
  return *this;
}

tRect tRect::Transformed(const tTransform& transform) const
{
  tRect copy(*this);
  copy.Transform(transform);
  return copy;
}

tRect tRect::Grown(int d) const
{
  tRect copy(*this);
  copy.Grow(d);
  return copy;
}

tRect tRect::IncludingPoint(int x, int y, int margin) const
{
  tRect copy(*this);
  copy.IncludePoint(x, y, margin);
  return copy;
}

// ---------------------------------------------------------------------------
// tRotation

double tRotation::GetDegrees() const
{
  return int(Angle() / 4096.0 * 360 * 10 + 0.5) * 0.1;
}

int tRotation::GetSignedAngle() const
{
  if (!IsMirrored())
    return Angle();
  return (2048 - Angle()) & ANGLE_MASK;
}

tRotation& tRotation::Add(tRotation other)
{
  if (IsMirrored())
    other.SetAngle(-other.Angle());
  const uint16_t flags = uint16_t(Flags() ^ (other.m_Word & (MIRROR | SPIN)));
  int angle;
  if (!IsOrthogonal() || !other.IsOrthogonal())
    angle = int((other.GetDegrees() + GetDegrees()) * 4096 / 360 + 0.5) & ANGLE_MASK;
  else
    angle = (Angle() + other.Angle()) & ANGLE_MASK;
  m_Word = uint16_t(flags | angle);
  return *this;
}

tRotation& tRotation::Apply(tRotation& q) const
{
  if (IsMirrored())
    q.SetAngle(-q.Angle());
  tRotation t(*this);
  if (q.IsMirrored() == IsMirrored())
    t.SetAngle(-Angle());
  q.Add(t);
  return q;
}

tRotation tRotation::ComposeUnmirrored(tRotation first, tRotation second, bool unmirror)
{
  tRotation result(first);
  result.Add(second);
  if (unmirror && result.IsMirrored())
  {
    const int signedAngle = result.GetSignedAngle();
    result.m_Word = uint16_t((result.Flags() & ~MIRROR) | signedAngle);
  }
  return result;
}

bool tRotation::Parse(const QString& text)
{
  uint16_t flags = 0;
  int rest = -1;
  for (int i = 0; i + 1 < text.size(); ++i)
  {
    const QChar c = text.at(i).toUpper();
    if (c == QLatin1Char('M'))
      flags |= MIRROR;
    else if (c == QLatin1Char('S'))
      flags |= SPIN;
    else if (c == QLatin1Char('R'))
    {
      rest = i + 1;
      break;
    }
    else
      return false;
  }
  if (rest < 0)
    return false;
  bool ok = false;
  double number = ToDoubleAnyLocale(text.mid(rest), &ok);
  // Not-a-number and infinities are no angles; a huge angle is reduced to
  // one turn first, so that neither the loop below nor the conversion to an
  // integer runs away.
  if (!ok || !std::isfinite(number))
    return false;
  if (std::fabs(number) >= 360.0 * 65536)
    number = std::fmod(number, 360.0);
  while (number < 0)
    number += 360;
  m_Word = uint16_t(flags | (int(number * 4096 / 360 + 0.5) & ANGLE_MASK));
  return true;
}

QString tRotation::ToText() const
{
  QString text;
  if (IsSpin())
    text += QLatin1Char('S');
  if (IsMirrored())
    text += QLatin1Char('M');
  text += QLatin1Char('R');
  text += QString::asprintf("%.1f", GetDegrees());
  return TrimTrailingZeros(text);
}

// ---------------------------------------------------------------------------
// tTransform

tTransform::tTransform(tRotation rotation, int tx, int ty)
    : m_Rotation(rotation), m_TranslationX(tx), m_TranslationY(ty)
{
  UpdateSinCos();
}

tTransform::tTransform(tRotation rotation, int tx, int ty, int cx, int cy)
    : m_Rotation(rotation), m_TranslationX(tx), m_TranslationY(ty), m_CentreX(cx), m_CentreY(cy), m_HasCentre(true)
{
  UpdateSinCos();
}

const tTransform& tTransform::Identity()
{
  static const tTransform identity;
  return identity;
}

void tTransform::SetRotation(tRotation rotation)
{
  m_Rotation = rotation;
  UpdateSinCos();
}

void tTransform::SetTranslation(int tx, int ty)
{
  m_TranslationX = tx;
  m_TranslationY = ty;
}

void tTransform::SetCentre(int cx, int cy)
{
  m_CentreX = cx;
  m_CentreY = cy;
  m_HasCentre = true;
}

void tTransform::ClearCentre()
{
  m_CentreX = 0;
  m_CentreY = 0;
  m_HasCentre = false;
}

namespace
{
// A quarter-turn rotation (angle 0, 1024, 2048 or 3072) of (px, py) followed
// by the translation (tx, ty), in integers or reals.
template <typename T>
void RotateOrthogonal(int angle, T tx, T ty, T px, T py, T& rx, T& ry)
{
  switch (angle)
  {
    case 1024:
      rx = tx - py;
      ry = ty + px;
      break;
    case 2048:
      rx = tx - px;
      ry = ty - py;
      break;
    case 3072:
      rx = tx + py;
      ry = ty - px;
      break;
    default:
      rx = tx + px;
      ry = ty + py;
      break;
  }
}
}  // namespace

void tTransform::TransformPoint(int& x, int& y) const
{
  int64_t px = x, py = y;
  if (m_HasCentre)
  {
    px -= m_CentreX;
    py -= m_CentreY;
  }
  const int64_t tx = m_TranslationX, ty = m_TranslationY;
  int64_t rx, ry;
  if (!m_Rotation.IsOrthogonal())
  {
    const double s = m_Sine, c = m_Cosine;
    const double dx = double(px), dy = double(py);
    if (m_HasCentre)
    {
      rx = Trunc(dx * c + m_CentreX - dy * s) + tx - m_CentreX;
      ry = Trunc(dx * s + m_CentreY + dy * c) + ty - m_CentreY;
    }
    else
    {
      rx = Trunc(dx * c + double(tx) - dy * s);
      ry = Trunc(dx * s + double(ty) + dy * c);
    }
  }
  else
  {
    RotateOrthogonal(m_Rotation.Angle(), tx, ty, px, py, rx, ry);
  }
  if (m_Rotation.IsMirrored())
    rx = 2 * tx - rx;
  x = ToCoord(rx);
  y = ToCoord(ry);
}

void tTransform::TransformPointD(double& x, double& y) const
{
  double px = x, py = y;
  if (m_HasCentre)
  {
    px -= m_CentreX;
    py -= m_CentreY;
  }
  const double tx = m_TranslationX, ty = m_TranslationY;
  double rx, ry;
  if (!m_Rotation.IsOrthogonal())
  {
    const double s = m_Sine, c = m_Cosine;
    if (m_HasCentre)
    {
      rx = (px * c + m_CentreX - py * s) + tx - m_CentreX;
      ry = (px * s + m_CentreY + py * c) + ty - m_CentreY;
    }
    else
    {
      rx = px * c + tx - py * s;
      ry = px * s + ty + py * c;
    }
  }
  else
  {
    RotateOrthogonal(m_Rotation.Angle(), tx, ty, px, py, rx, ry);
  }
  if (m_Rotation.IsMirrored())
    rx = 2 * tx - rx;
  x = rx;
  y = ry;
}

tPoint tTransform::TransformPacked(tPoint point) const
{
  int x = point.x, y = point.y;
  TransformPoint(x, y);
  return tPoint{x, y};
}

bool tRotation::IsUpsideDown(bool spinHonoured, bool verticalTextDown) const
{
  if (spinHonoured && IsSpin())
    return false;
  const int angle = Angle();
  if (verticalTextDown)
    return angle >= QUARTER_TURN && angle < 3 * QUARTER_TURN;
  return angle > QUARTER_TURN && angle <= 3 * QUARTER_TURN;
}

void tTransform::Compose(tRotation& p, int x, int y)
{
  TransformPoint(x, y);
  m_TranslationX = x;
  m_TranslationY = y;
  p.Add(m_Rotation);
  m_Rotation = p;
  UpdateSinCos();
}

void tTransform::UpdateSinCos()
{
  if (m_Rotation.IsOrthogonal())
  {
    m_Sine = 0;
    m_Cosine = 0;
    return;
  }
  const double radians = m_Rotation.GetDegrees() * (PI / 180);
  m_Sine = std::sin(radians);
  m_Cosine = std::cos(radians);
}

// ---------------------------------------------------------------------------
// tAngleTransform

tAngleTransform::tAngleTransform(int originX, int originY, double degrees)
    : m_OriginX(originX), m_OriginY(originY), m_Degrees(degrees)
{
  UpdateSinCos();
}

void tAngleTransform::MapPoint(int& x, int& y) const
{
  double dx = x, dy = y;
  MapPointD(dx, dy);
  x = RoundToInt(dx);
  y = RoundToInt(dy);
}

void tAngleTransform::MapPointD(double& x, double& y) const
{
  const double px = x, py = y;
  x = px * m_Cosine + m_OriginX - py * m_Sine;
  y = m_OriginY + px * m_Sine + py * m_Cosine;
}

void tAngleTransform::Compose(double degrees, int x, int y)
{
  MapPoint(x, y);
  m_OriginX = x;
  m_OriginY = y;
  m_Degrees += degrees;
  if (m_Degrees > 360)
    m_Degrees -= 360;
  UpdateSinCos();
}

void tAngleTransform::UpdateSinCos()
{
  const double radians = m_Degrees / 57.29577951308232;
  m_Sine = std::sin(radians);
  m_Cosine = std::cos(radians);
}
