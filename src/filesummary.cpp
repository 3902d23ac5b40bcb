#include "filesummary.h"

#include "files.h"
#include "messages.h"
#include "parsexml.h"
#include "texthelpers.h"

#include <QPair>
#include <QRegularExpression>
#include <QVector>

#include <cctype>
#include <cstring>

namespace
{
constexpr int kLineBuffer = 1000;

// The open file of a summary; closed through the file layer.
class tTextFile
{
public:
  explicit tTextFile(const QString& path) : m_file(OpenCFile(path, "rt")) {}
  ~tTextFile()
  {
    if (m_file)
      CloseCFile(m_file);
  }
  tTextFile(const tTextFile&) = delete;
  tTextFile& operator=(const tTextFile&) = delete;
  FILE* get() const { return m_file; }

private:
  FILE* m_file;
};

// The next piece of a line, without its leading white space; false at the
// end of the file.
bool NextPiece(FILE* file, QByteArray& piece)
{
  char buffer[kLineBuffer];
  if (!std::fgets(buffer, kLineBuffer, file))
    return false;
  const char* p = buffer;
  while (*p && std::isspace(static_cast<unsigned char>(*p)))
    ++p;
  piece = QByteArray(p);
  return true;
}

bool Begins(const QByteArray& piece, const char* tag)
{
  return std::strncmp(piece.constData(), tag, std::strlen(tag)) == 0;
}

bool SelfClosing(const QByteArray& piece)
{
  return piece.trimmed().endsWith("/>");
}

// The value of an attribute in a piece (first match, entities decoded).
class tAttributeReader
{
public:
  tAttributeReader()
  {
    for (const char* name : {"version", "name", "type", "urn", "locally_modified", "value", "package", "package3d_urn"})
      m_patterns.append({QString::fromLatin1(name),
                         QRegularExpression(QStringLiteral("\\b%1=\"([^\"]*)\"").arg(QString::fromLatin1(name)))});
  }
  bool Get(const QByteArray& piece, const char* name, QString* value = nullptr) const
  {
    const QString line = QString::fromUtf8(piece);
    for (const auto& pattern : m_patterns)
      if (pattern.first == QLatin1String(name))
      {
        const QRegularExpressionMatch match = pattern.second.match(line);
        if (!match.hasMatch())
          return false;
        if (value)
          *value = DecodeHtmlEntities(match.captured(1));
        return true;
      }
    return false;
  }
  QString Value(const QByteArray& piece, const char* name) const
  {
    QString value;
    Get(piece, name, &value);
    return value;
  }

private:
  QVector<QPair<QString, QRegularExpression>> m_patterns;
};

// Skips pieces up to and including the one that begins with `end`.
void SkipTo(FILE* file, const char* end)
{
  QByteArray piece;
  while (NextPiece(file, piece))
    if (Begins(piece, end))
      return;
}

bool IsXmlFile(const QString& path)
{
  tTextFile file(path);
  if (!file.get())
    return false;
  return std::fgetc(file.get()) == '<';
}

QString Suffix(const QString& path)
{
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  return dot > slash ? path.mid(dot).toLower() : QString();
}

// The first description before the piece that begins with `stop`.
QString DescriptionBefore(FILE* file, const char* stop)
{
  QByteArray piece;
  while (NextPiece(file, piece))
  {
    if (Begins(piece, stop))
      break;
    if (Begins(piece, "<description"))
      return ReadDescriptionText(file, piece);
  }
  return QString();
}
}  // namespace

QString ReadDescriptionText(FILE* file, const QByteArray& line)
{
  QByteArray collected;
  QByteArray rest = line.mid(12);
  const int close = rest.indexOf('>');
  rest = close < 0 ? QByteArray() : rest.mid(close + 1);
  for (;;)
  {
    collected += rest;
    const int end = collected.indexOf("</description>");
    if (end >= 0)
    {
      collected.truncate(end);
      break;
    }
    if (!file || !NextPiece(file, rest))
      break;
  }
  return XmlUnescape(QString::fromUtf8(collected));
}

QString ReadDrawingFileDescription(const QString& path)
{
  if (path.isEmpty())
    return QString();
  tTextFile file(path);
  if (!file.get())
    return QString();
  const QString suffix = Suffix(path);
  QString description;
  const int first = std::fgetc(file.get());
  const bool xml = first == '<';
  if (first != EOF)
    std::ungetc(first, file.get());
  if (suffix == QLatin1String(".brd") || suffix == QLatin1String(".sch"))
  {
    if (xml)
      description = DescriptionBefore(file.get(), "<libraries");
  }
  else if (suffix == QLatin1String(".lbr"))
  {
    if (xml)
      description = DescriptionBefore(file.get(), "<packages");
  }
  return DecodeHtmlEntities(description);
}

bool ScanLibraryFile(const QString& path, cLbrTocLibrary& library)
{
  if (Suffix(path) != QLatin1String(".lbr"))
    return false;
  return IsXmlFile(path) && ScanLibraryXml(path, library);
}

bool ScanLibraryXml(const QString& path, cLbrTocLibrary& library)
{
  if (path.isEmpty())
    return false;
  tTextFile opened(path);
  FILE* file = opened.get();
  if (!file)
    return false;
  const tAttributeReader attributes;
  int version = -1;
  QByteArray piece;

  while (NextPiece(file, piece))
  {
    if (Begins(piece, "<talvo"))
    {
      QString text;
      if (attributes.Get(piece, "version", &text))
      {
        const tVersionTriple v = ParseVersion(text);
        version = v.major * 256 + v.minor;
      }
    }
    else if (Begins(piece, "<description"))
      library.SetDescription(ReadDescriptionText(file, piece));
    else if (Begins(piece, "<symbols>"))
    {
      while (NextPiece(file, piece) && !Begins(piece, "</symbols>"))
      {
        if (!Begins(piece, "<symbol"))
          continue;
        QString name;
        const bool closed = SelfClosing(piece);
        if (!attributes.Get(piece, "name", &name))
        {
          if (!closed)
            SkipTo(file, "</symbol>");
          continue;
        }
        const QString urn = attributes.Value(piece, "urn");
        const bool modified = attributes.Get(piece, "locally_modified");
        QString description;
        if (!closed)
          while (NextPiece(file, piece) && !Begins(piece, "</symbol>"))
            if (Begins(piece, "<description"))
              description = ReadDescriptionText(file, piece);
        library.AddSymbol(name, description, urn, modified);
      }
    }
    else if (Begins(piece, "<packages3d>"))
    {
      while (NextPiece(file, piece) && !Begins(piece, "</packages3d>"))
      {
        if (!Begins(piece, "<package3d"))
          continue;
        QString urn;
        const bool closed = SelfClosing(piece);
        if (!attributes.Get(piece, "urn", &urn))
        {
          if (!closed)
            SkipTo(file, "</package3d>");
          continue;
        }
        const QString name = attributes.Value(piece, "name");
        const QString type = attributes.Value(piece, "type");
        const bool modified = attributes.Get(piece, "locally_modified");
        QString description;
        QStringList instances;
        bool hasInstances = false;
        if (!closed)
          while (NextPiece(file, piece) && !Begins(piece, "</package3d>"))
          {
            if (Begins(piece, "<description"))
              description = ReadDescriptionText(file, piece);
            else if (Begins(piece, "<packageinstances>"))
              while (NextPiece(file, piece) && !Begins(piece, "</packageinstances>"))
                if (Begins(piece, "<packageinstance"))
                {
                  instances.append(attributes.Value(piece, "name"));
                  hasInstances = true;
                }
          }
        if (cLbrTocPackage3d* entry = library.AddPackage3d(name, description, urn, type, modified, instances))
          entry->SetHasInstances(hasInstances);
      }
    }
    else if (Begins(piece, "<packages>"))
    {
      while (NextPiece(file, piece) && !Begins(piece, "</packages>"))
      {
        if (!Begins(piece, "<package"))
          continue;
        QString name;
        const bool closed = SelfClosing(piece);
        if (!attributes.Get(piece, "name", &name))
        {
          if (!closed)
            SkipTo(file, "</package>");
          continue;
        }
        const QString urn = attributes.Value(piece, "urn");
        const bool modified = attributes.Get(piece, "locally_modified");
        QString description;
        bool pads = false;
        bool smds = false;
        if (!closed)
          while (NextPiece(file, piece) && !Begins(piece, "</package>"))
          {
            if (Begins(piece, "<pad"))
              pads = true;
            else if (Begins(piece, "<smd"))
              smds = true;
            else if (Begins(piece, "<description"))
              description = ReadDescriptionText(file, piece);
          }
        library.AddPackage(name, description, urn, modified, pads, smds);
      }
    }
    else if (Begins(piece, "<devicesets>"))
    {
      while (NextPiece(file, piece) && !Begins(piece, "</devicesets>"))
      {
        if (!Begins(piece, "<deviceset"))
          continue;
        QString name;
        const bool closed = SelfClosing(piece);
        if (!attributes.Get(piece, "name", &name))
        {
          if (!closed)
            SkipTo(file, "</deviceset>");
          continue;
        }
        if (closed)
          continue;  // without devices the set is not listed
        const QString urn = attributes.Value(piece, "urn");
        const bool modified = attributes.Get(piece, "locally_modified");
        QString description;
        while (NextPiece(file, piece) && !Begins(piece, "</deviceset>"))
        {
          if (Begins(piece, "<description"))
            description = ReadDescriptionText(file, piece);
          else if (Begins(piece, "<devices>"))
          {
            cLbrTocDeviceSet* set = library.AddDeviceSet(name, description, urn, modified);
            while (NextPiece(file, piece) && !Begins(piece, "</devices>"))
            {
              if (!Begins(piece, "<device"))
                continue;
              QString deviceName;
              const bool deviceClosed = SelfClosing(piece);
              if (!attributes.Get(piece, "name", &deviceName))
              {
                if (!deviceClosed)
                  SkipTo(file, "</device>");
                continue;
              }
              const QString package = attributes.Value(piece, "package");
              QStringList urns;
              bool technologyMet = false;
              if (!deviceClosed)
                while (NextPiece(file, piece) && !Begins(piece, "</device>"))
                {
                  if (Begins(piece, "<package3dinstances>"))
                  {
                    while (NextPiece(file, piece) && !Begins(piece, "</package3dinstances>"))
                    {
                      QString urn3d;
                      if (Begins(piece, "<package3dinstance") && attributes.Get(piece, "package3d_urn", &urn3d))
                        urns.append(urn3d);
                    }
                  }
                  else if (Begins(piece, "<technology"))
                  {
                    QString technology;
                    const bool technologyClosed = SelfClosing(piece);
                    if (!attributes.Get(piece, "name", &technology))
                    {
                      if (!technologyClosed)
                        SkipTo(file, "</technology>");
                      continue;
                    }
                    technologyMet = true;
                    cLbrTocDevice* device = set ? set->AddDevice(deviceName, package, technology, urns) : nullptr;
                    if (!technologyClosed)
                      while (NextPiece(file, piece) && !Begins(piece, "</technology>"))
                      {
                        QString attributeName;
                        if (device && Begins(piece, "<attribute") && attributes.Get(piece, "name", &attributeName))
                          device->SetAttribute(attributeName, attributes.Value(piece, "value"));
                      }
                  }
                }
              if (!technologyMet && set)
                set->AddDevice(deviceName, package, QString(), urns);
            }
          }
        }
      }
    }
  }

  if (version >= 0 && version < 8 * 256 + 7)
    library.AdjustOldLibrary();
  return true;
}
