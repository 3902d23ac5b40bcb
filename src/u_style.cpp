// The application style and the user-interface resources.
#include "u_style.h"

#include "talvorc.h"
#include "u_icons.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QRegion>
#include <QStyleHintReturnMask>
#include <QStyleOptionSlider>

namespace Application
{
cProxyStyle::cProxyStyle(bool singleClickActivationOff, bool fusionStyle, QStyle* baseStyle)
  : QProxyStyle(baseStyle),
    m_singleClickActivationOff(singleClickActivationOff),
    m_fusionStyle(fusionStyle)
{
}

cProxyStyle::~cProxyStyle() = default;

void cProxyStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const
{
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  if (!m_fusionStyle || control != CC_ScrollBar)
    return;
  const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (!slider || slider->version <= 0)
    return;
  // Paint the handle once more in high-contrast colours.
  QStyleOptionSlider copy(*slider);
  copy.palette.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::darkGray, Qt::SolidPattern));
  copy.palette.setBrush(QPalette::All, QPalette::Button, QBrush(Qt::white, Qt::SolidPattern));
  if (copy.subControls & SC_ScrollBarSlider) {
    copy.subControls = SC_ScrollBarSlider;
    QProxyStyle::drawComplexControl(control, &copy, painter, widget);
  }
}

int cProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const
{
  switch (metric) {
    case PM_ToolBarExtensionExtent:
      return 28;
    case PM_SmallIconSize:
      return 20;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

int cProxyStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const
{
  switch (hint) {
    case SH_ItemView_ActivateItemOnSingleClick:
      if (m_singleClickActivationOff)
        return 0;
      break;
    case SH_ToolTip_WakeUpDelay:
      return 50;
    case SH_ToolTip_Mask:
      if (option && returnData && returnData->type == QStyleHintReturn::SH_Mask &&
          returnData->version <= 1) {
        auto* mask = static_cast<QStyleHintReturnMask*>(returnData);
        const QRect r = option->rect;
        const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
        mask->region = QRegion(x + 1, y, w - 2, h) | QRegion(x, y + 1, 1, h - 2) |
                       QRegion(x + w - 1, y + 1, 1, h - 2);
        return 1;
      }
      break;
    case SH_TabBar_Alignment:
      return Qt::AlignLeft;
    default:
      break;
  }
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon cProxyStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                const QWidget* widget) const
{
  switch (standardIcon) {
    case SP_ToolBarHorizontalExtensionButton:
      return Icons::ExpandRight;
    case SP_ToolBarVerticalExtensionButton:
      return Icons::ExpandDown;
    case SP_LineEditClearButton:
      return Icons::DeleteLayer;
    default:
      return QProxyStyle::standardIcon(standardIcon, option, widget);
  }
}

cProxyStyle* cProxyStyle::Install(QApplication* application)
{
  if (!application)
    return nullptr;
  const bool singleClick =
      cTalvoRc::Instance().GetInt(QStringLiteral("Option.ActivateItemOnSingleClick"), 0, true) != 0;
  QStyle* current = QApplication::style();
  const bool fusion = current && current->objectName().compare(QLatin1String("fusion")) == 0;
  if (singleClick && !fusion)
    return nullptr;
  // The proxy takes the current style over (it becomes the style's parent,
  // so the application does not delete it when the proxy replaces it).
  auto* proxy = new cProxyStyle(!singleClick, fusion, current);
  QApplication::setStyle(proxy);
  return proxy;
}
}  // namespace Application

// ---------------------------------------------------------------------------
// User-interface resources

cUiResourcesTools::cUiResourcesTools() : QObject(nullptr) {}

cUiResourcesTools::~cUiResourcesTools() = default;

cUiResourcesTools* cUiResourcesTools::Instance()
{
  // Made on first use and kept to the end of the run.
  static cUiResourcesTools* instance = new cUiResourcesTools();
  return instance;
}

QString cUiResourcesTools::ReadStyleSheet(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  const QByteArray data = file.readAll();
  const int nul = data.indexOf('\0');
  return QString::fromLatin1(nul < 0 ? data : data.left(nul));
}

QString cUiResourcesTools::LoadMasterStyleSheet()
{
  return ReadStyleSheet(QStringLiteral(":/qss/hig_master.css"));
}

QString cUiResourcesTools::LoadWindowsStyleSheet()
{
  return ReadStyleSheet(QStringLiteral(":/qss/hig_win.css"));
}

QString cUiResourcesTools::LoadHighDpiStyleSheet()
{
  return ReadStyleSheet(QStringLiteral(":/qss/hig_highDPI.css"));
}

QString cUiResourcesTools::LoadHtmlStyleSheet()
{
  return ReadStyleSheet(QStringLiteral(":/qss/hig_html.css"));
}

void cUiResourcesTools::ApplyApplicationStyleSheet(QApplication* application)
{
  Instance();
  if (application)
    application->setStyleSheet(LoadMasterStyleSheet() + LoadWindowsStyleSheet());
}

QString cUiResourcesTools::MainWindowStyleSheet(qreal devicePixelRatio)
{
  QString sheet = LoadMasterStyleSheet() + LoadWindowsStyleSheet();
  if (devicePixelRatio > 1.0)
    sheet += LoadHighDpiStyleSheet();
  return sheet;
}

const QFont& cUiResourcesTools::GetCamFont()
{
  if (!m_camFont) {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/cam/fonts/Arimo-Regular.ttf"));
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    m_camFont = std::make_unique<QFont>(families.isEmpty() ? QStringLiteral("Arial") : families.first());
  }
  return *m_camFont;
}

QString LoadMasterStyleSheet() { return cUiResourcesTools::LoadMasterStyleSheet(); }
QString LoadWindowsStyleSheet() { return cUiResourcesTools::LoadWindowsStyleSheet(); }
QString LoadHighDpiStyleSheet() { return cUiResourcesTools::LoadHighDpiStyleSheet(); }
QString LoadHtmlStyleSheet() { return cUiResourcesTools::LoadHtmlStyleSheet(); }

void ApplyApplicationStyleSheet(QApplication* application)
{
  cUiResourcesTools::ApplyApplicationStyleSheet(application);
}
