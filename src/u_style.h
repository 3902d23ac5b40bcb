// The application style and the user-interface resources: the proxy style
// that adjusts the platform style in a few places, the style sheets of the
// embedded "qss" bundle and the font of the CAM previews and printouts.
#pragma once

#include <QObject>
#include <QProxyStyle>
#include <QString>

#include <memory>

class QApplication;
class QFont;

namespace Application
{
// Quick tool tips with cut corners, left-aligned tab bars, fixed small-icon
// and tool-bar extension sizes, a few standard icons from the SVG icon set,
// optionally no single-click activation in item views, and with the "fusion"
// style high-contrast scroll-bar handles.
class cProxyStyle : public QProxyStyle
{
  Q_OBJECT

public:
  // Takes ownership of baseStyle (QProxyStyle semantics).
  cProxyStyle(bool singleClickActivationOff, bool fusionStyle, QStyle* baseStyle);
  ~cProxyStyle() override;

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;

  bool SingleClickActivationOff() const { return m_singleClickActivationOff; }
  bool FusionStyle() const { return m_fusionStyle; }

  // Makes the proxy the application style unless "Option.ActivateItemOnSingleClick"
  // is on while the current style is not "fusion". Returns the installed
  // proxy, or null when none was installed.
  static cProxyStyle* Install(QApplication* application);

private:
  bool m_singleClickActivationOff;
  bool m_fusionStyle;
};
}  // namespace Application

// The user-interface resources: style sheets and the CAM font. One instance
// per process, made on first use and kept to the end of the run.
class cUiResourcesTools : public QObject
{
  Q_OBJECT

public:
  static cUiResourcesTools* Instance();

  // The texts of ":/qss/hig_master.css", ":/qss/hig_win.css",
  // ":/qss/hig_highDPI.css" and ":/qss/hig_html.css" (Latin-1, up to a first
  // NUL byte); empty when the resource is missing.
  static QString LoadMasterStyleSheet();
  static QString LoadWindowsStyleSheet();
  static QString LoadHighDpiStyleSheet();
  static QString LoadHtmlStyleSheet();

  // The application style sheet: the master sheet directly followed by the
  // Windows overrides.
  static void ApplyApplicationStyleSheet(QApplication* application);

  // The style sheet of a main window on a screen with the given device pixel
  // ratio: master and Windows overrides, then the high-DPI overrides when the
  // ratio is above 1.0.
  static QString MainWindowStyleSheet(qreal devicePixelRatio);

  // The font of the CAM previews and printouts; the same object on every
  // call, owned by the resources object.
  const QFont& GetCamFont();

  // Reads a style-sheet resource (or any file) the way the loaders above do.
  static QString ReadStyleSheet(const QString& path);

private:
  cUiResourcesTools();
  ~cUiResourcesTools() override;

  std::unique_ptr<QFont> m_camFont;
};

// The same operations as free functions.
QString LoadMasterStyleSheet();
QString LoadWindowsStyleSheet();
QString LoadHighDpiStyleSheet();
QString LoadHtmlStyleSheet();
void ApplyApplicationStyleSheet(QApplication* application);
