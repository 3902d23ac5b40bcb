#include "restore.h"
#include "restoresettings.h"
#include "talvorc.h"
#include "testenv.h"
#include "u_icons.h"
#include "u_services.h"
#include "u_style.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleHintReturnMask>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

using Application::cProxyStyle;

namespace
{
struct tDrawCall
{
  QStyle::SubControls subControls;
  QBrush window;
  QBrush button;
};

// A base style that records the complex controls it is asked to draw.
class cRecordingStyle : public QProxyStyle
{
public:
  explicit cRecordingStyle(QList<tDrawCall>* calls)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion"))), m_calls(calls)
  {
  }
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override
  {
    m_calls->append({option->subControls, option->palette.brush(QPalette::Active, QPalette::Window),
                     option->palette.brush(QPalette::Disabled, QPalette::Button)});
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }

private:
  QList<tDrawCall>* m_calls;
};

TEST(ProxyStyle, HintsAndMetrics)
{
  QStyle* fusion = QStyleFactory::create(QStringLiteral("fusion"));
  const int baseSingleClick = fusion->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick);
  const int baseFrame = fusion->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const struct
  {
    bool singleClickOff;
    int singleClick;
  } cases[] = {{true, 0}, {false, baseSingleClick}};
  for (const auto& c : cases) {
    cProxyStyle style(c.singleClickOff, true, QStyleFactory::create(QStringLiteral("fusion")));
    EXPECT_EQ(style.styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick), c.singleClick);
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay), 50);
    EXPECT_EQ(style.styleHint(QStyle::SH_TabBar_Alignment), int(Qt::AlignLeft));
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ToolBarExtensionExtent), 28);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SmallIconSize), 20);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_DefaultFrameWidth), baseFrame);
  }
  delete fusion;
}

TEST(ProxyStyle, ToolTipMaskCutsTheCorners)
{
  cProxyStyle style(true, false, QStyleFactory::create(QStringLiteral("fusion")));
  QStyleOption option;
  option.rect = QRect(0, 0, 100, 20);
  QStyleHintReturnMask mask;
  EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_Mask, &option, nullptr, &mask), 1);
  const QPoint corners[] = {{0, 0}, {99, 0}, {0, 19}, {99, 19}};
  for (const QPoint& p : corners)
    EXPECT_FALSE(mask.region.contains(p)) << p.x() << "," << p.y();
  const QPoint inside[] = {{1, 0}, {0, 1}, {98, 19}, {99, 18}, {50, 10}, {0, 18}};
  for (const QPoint& p : inside)
    EXPECT_TRUE(mask.region.contains(p)) << p.x() << "," << p.y();
  int area = 0;
  for (const QRect& r : mask.region)
    area += r.width() * r.height();
  EXPECT_EQ(area, 100 * 20 - 4);
}

TEST(ProxyStyle, StandardIconsComeFromTheIconSet)
{
  const QString dir = TalvoTest::NewTempDir(QStringLiteral("icons"));
  const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                         "<rect width=\"8\" height=\"8\" fill=\"red\"/></svg>";
  const struct
  {
    QStyle::StandardPixmap pixmap;
    QIcon* icon;
    const char* file;
  } cases[] = {
      {QStyle::SP_ToolBarHorizontalExtensionButton, &Icons::ExpandRight, "ExpandRight.svg"},
      {QStyle::SP_ToolBarVerticalExtensionButton, &Icons::ExpandDown, "ExpandDown.svg"},
      {QStyle::SP_LineEditClearButton, &Icons::DeleteLayer, "DeleteLayer.svg"},
  };
  cProxyStyle style(true, false, QStyleFactory::create(QStringLiteral("fusion")));
  for (const auto& c : cases) {
    ASSERT_TRUE(TalvoTest::WriteFile(dir + "/" + c.file, svg));
    int missing = 0;
    AddSvgIconFile(*c.icon, dir + "/" + c.file, QIcon::Normal, missing);
    ASSERT_FALSE(c.icon->isNull());
    EXPECT_EQ(style.standardIcon(c.pixmap).cacheKey(), c.icon->cacheKey()) << c.file;
  }
  EXPECT_NE(style.standardIcon(QStyle::SP_DialogOkButton).cacheKey(), Icons::DeleteLayer.cacheKey());
}

TEST(ProxyStyle, FusionScrollBarHandleIsPaintedAgainInHighContrast)
{
  QImage image(200, 20, QImage::Format_ARGB32);
  QPainter painter(&image);
  QStyleOptionSlider slider;
  slider.rect = image.rect();
  slider.orientation = Qt::Horizontal;
  slider.minimum = 0;
  slider.maximum = 100;
  slider.pageStep = 10;
  slider.subControls = QStyle::SC_All;

  const struct
  {
    const char* what;
    bool fusion;
    QStyle::ComplexControl control;
    QStyle::SubControls subControls;
    int calls;
  } cases[] = {
      {"fusion scroll bar", true, QStyle::CC_ScrollBar, QStyle::SC_All, 2},
      {"other style", false, QStyle::CC_ScrollBar, QStyle::SC_All, 1},
      {"no handle", true, QStyle::CC_ScrollBar, QStyle::SC_ScrollBarGroove, 1},
      {"slider control", true, QStyle::CC_Slider, QStyle::SC_All, 1},
  };
  for (const auto& c : cases) {
    QList<tDrawCall> calls;
    cProxyStyle style(true, c.fusion, new cRecordingStyle(&calls));
    slider.subControls = c.subControls;
    style.drawComplexControl(c.control, &slider, &painter);
    ASSERT_EQ(calls.size(), c.calls) << c.what;
    EXPECT_EQ(calls[0].subControls, c.subControls) << c.what;
    if (c.calls == 2) {
      EXPECT_EQ(calls[1].subControls, QStyle::SC_ScrollBarSlider);
      EXPECT_EQ(calls[1].window, QBrush(Qt::darkGray, Qt::SolidPattern));
      EXPECT_EQ(calls[1].button, QBrush(Qt::white, Qt::SolidPattern));
      EXPECT_NE(calls[0].window, calls[1].window);
    }
  }
}

TEST(ProxyStyle, InstalledUnlessSingleClickIsWantedOnAnotherStyle)
{
  const struct
  {
    const char* style;
    int option;
    bool installed;
    bool singleClickOff;
    bool fusion;
  } cases[] = {
      {"fusion", 0, true, true, true},
      {"windows", 0, true, true, false},
      {"fusion", 1, true, false, true},
      {"windows", 1, false, false, false},
  };
  TalvoTest::tRestoreSettingsOnExit keep({QStringLiteral("Option.ActivateItemOnSingleClick")});
  for (const auto& c : cases) {
    QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(c.style)));
    ASSERT_EQ(QApplication::style()->objectName(), QLatin1String(c.style));
    cTalvoRc::Instance().SetInt(QStringLiteral("Option.ActivateItemOnSingleClick"), c.option);
    cProxyStyle* proxy = cProxyStyle::Install(qApp);
    EXPECT_EQ(proxy != nullptr, c.installed) << c.style << c.option;
    if (proxy) {
      EXPECT_EQ(QApplication::style(), proxy);
      EXPECT_EQ(proxy->SingleClickActivationOff(), c.singleClickOff);
      EXPECT_EQ(proxy->FusionStyle(), c.fusion);
      EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 50);
    } else {
      EXPECT_NE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 50);
    }
  }
  // A missing option is stored with its default.
  cTalvoRc::Instance().Remove(QStringLiteral("Option.ActivateItemOnSingleClick"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
  EXPECT_NE(cProxyStyle::Install(qApp), nullptr);
  EXPECT_EQ(cTalvoRc::Instance().GetString(QStringLiteral("Option.ActivateItemOnSingleClick")), "0");
}

TEST(StyleSheets, EmbeddedSheetsCarryTheirRules)
{
  InstallUserInterfaceServices();
  const struct
  {
    QString sheet;
    QStringList rules;
  } cases[] = {
      {LoadMasterStyleSheet(),
       {"#EEEEEE", "#3C3C3C", "Morvelta Element Book", "Morvelta Element Bold", "opacity: 235",
        "QMainWindow::separator", "cParameterBar", "BrdDesignManager", ":/qss/icons/"}},
      {LoadWindowsStyleSheet(), {"font-size: 12px", "#CCCCCC", "#808080", "min-height: 32px"}},
      {LoadHighDpiStyleSheet(), {"padding-left: 30px", "padding-right: 10px"}},
      {LoadHtmlStyleSheet(), {"#3B4454", "#0696D7", "#0671A1", "#024B6C", "#ECF0F3"}},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.sheet.isEmpty());
    for (const QString& rule : c.rules)
      EXPECT_TRUE(c.sheet.contains(rule)) << qPrintable(rule);
  }
}

TEST(StyleSheets, ApplicationAndWindowSheets)
{
  InstallUserInterfaceServices();
  auto sheet = TalvoTest::RestoreOnExit([] { return qApp->styleSheet(); },
                                        [](const QString& text) { qApp->setStyleSheet(text); });
  ApplyApplicationStyleSheet(qApp);
  EXPECT_EQ(qApp->styleSheet(), LoadMasterStyleSheet() + LoadWindowsStyleSheet());

  const QString highDpi = LoadHighDpiStyleSheet();
  EXPECT_TRUE(cUiResourcesTools::MainWindowStyleSheet(2.0).endsWith(highDpi));
  EXPECT_TRUE(cUiResourcesTools::MainWindowStyleSheet(2.0).contains("padding-left: 30px"));
  EXPECT_EQ(cUiResourcesTools::MainWindowStyleSheet(1.0),
            LoadMasterStyleSheet() + LoadWindowsStyleSheet());
  EXPECT_FALSE(cUiResourcesTools::MainWindowStyleSheet(1.0).contains("padding-left: 30px"));
}

TEST(StyleSheets, ReadUpToTheFirstNulByte)
{
  InstallUserInterfaceServices();
  const QString dir = TalvoTest::NewTempDir(QStringLiteral("sheets"));
  const struct
  {
    QByteArray content;
    const char* text;
  } cases[] = {
      {QByteArray("a { }\0b { }", 11), "a { }"},
      {QByteArray("caf\xe9 { }"), "caf\u00e9 { }"},
      {QByteArray(), ""},
  };
  int i = 0;
  for (const auto& c : cases) {
    const QString path = dir + QStringLiteral("/sheet%1.css").arg(i++);
    ASSERT_TRUE(TalvoTest::WriteFile(path, c.content));
    EXPECT_EQ(cUiResourcesTools::ReadStyleSheet(path), QString::fromUtf8(c.text));
  }
  EXPECT_EQ(cUiResourcesTools::ReadStyleSheet(dir + "/absent.css"), QString());
  EXPECT_EQ(cUiResourcesTools::ReadStyleSheet(":/qss/absent.css"), QString());
}

TEST(CamFont, OneSharedObject)
{
  InstallUserInterfaceServices();
  cUiResourcesTools* tools = cUiResourcesTools::Instance();
  EXPECT_EQ(tools, cUiResourcesTools::Instance());
  const QFont& first = tools->GetCamFont();
  const QFont& second = tools->GetCamFont();
  EXPECT_EQ(&first, &second);
  EXPECT_FALSE(first.family().isEmpty());
  EXPECT_FALSE(first.italic());
}
}  // namespace
