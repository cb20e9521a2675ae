#include "WebEngineBrowser.h"

#include <QContextMenuEvent>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace kd::news {
namespace {

// Refuses every request to the network while the host says the control is offline.
class OfflineInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    bool offline = false;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme();
        if (offline && scheme != QLatin1String("file") && scheme != QLatin1String("data")) info.block(true);
    }
};

// A vertical marquee as the browsers such pages were written for drew it: as tall as the control
// (the engine makes one without a height as tall as its text, so that a long text would take
// minutes to come into view) and moving in steps of its scroll amount every scroll delay (85 ms
// unless the page says otherwise), where the engine would glide and draw sixty times a second.
// Run from a world apart from the page's once it has loaded (the page's own scripts never run):
// each such marquee becomes a box with its text in a stepped animation.
const char* const kSteppedMarquee = R"js(
(function () {
  var marquees = document.getElementsByTagName('marquee');
  for (var i = marquees.length - 1; i >= 0; --i) {
    var m = marquees[i];
    var direction = (m.getAttribute('direction') || '').toLowerCase();
    if (m.hasAttribute('height') || (direction != 'up' && direction != 'down')) continue;
    var box = document.createElement('div');
    box.style.cssText = 'overflow: hidden; height: calc(100vh - 16px);';
    var text = document.createElement('div');
    while (m.firstChild) text.appendChild(m.firstChild);
    box.appendChild(text);
    m.parentNode.replaceChild(box, m);
    var step = Math.max(1, parseInt(m.getAttribute('scrollamount'), 10) || 6);
    var delay = Math.max(60, parseInt(m.getAttribute('scrolldelay'), 10) || 85);
    var h = box.clientHeight, c = text.offsetHeight;
    var steps = Math.ceil((h + c) / step);
    var from = direction == 'up' ? h : -c, to = direction == 'up' ? h - steps * step : -c + steps * step;
    var style = document.createElement('style');
    style.textContent = '@keyframes kd-marquee-' + i + ' { from { transform: translateY(' + from + 'px); }'
        + ' to { transform: translateY(' + to + 'px); } }';
    document.documentElement.appendChild(style);
    text.style.animation = 'kd-marquee-' + i + ' ' + steps * delay + 'ms steps(' + steps + ') infinite';
  }
})();
)js";

class HostView : public QWebEngineView {
public:
    HostView(BrowserEngineHost* host, QWidget* parent) : QWebEngineView(parent), host_(host) {}

protected:
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        ContextMenuPoint point;
        if (const QWebEngineContextMenuRequest* r = lastContextMenuRequest()) {
            point.onLink = r->linkUrl().isValid();
            point.onImage = r->mediaType() == QWebEngineContextMenuRequest::MediaTypeImage;
            point.editable = r->isContentEditable();
            point.hasSelection = !r->selectedText().isEmpty();
        }
        if (host_->engineContextMenu(point, e->globalPos()) == S_FALSE) QWebEngineView::contextMenuEvent(e);
    }

private:
    BrowserEngineHost* host_;
};

class HostPage : public QWebEnginePage {
public:
    HostPage(QWebEngineProfile* profile, BrowserEngineHost* host, QObject* parent)
        : QWebEnginePage(profile, parent), host_(host) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        NavigationKind kind = NavigationKind::Other;
        switch (type) {
        case NavigationTypeLinkClicked: kind = NavigationKind::LinkClicked; break;
        case NavigationTypeTyped: kind = NavigationKind::Typed; break;
        case NavigationTypeReload: kind = NavigationKind::Reload; break;
        default: break;
        }
        return host_->engineNavigation(url, kind, isMainFrame);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptAlert(const QUrl& origin, const QString& msg) override
    {
        if (host_->engineMessage(msg) == S_FALSE) QWebEnginePage::javaScriptAlert(origin, msg);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    BrowserEngineHost* host_;
};

// The engine draws in software, with no GPU process: the page is small and mostly still. Said
// once, before the engine starts; the flag is this process's alone, not the programs' it opens.
QWebEngineProfile* softwareProfile(QObject* parent)
{
    static bool started = false;
    if (started) return new QWebEngineProfile(parent);
    started = true;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));  // its set-up report
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const bool hadFlags = qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
    auto* profile = new QWebEngineProfile(parent);  // starts the engine
    if (hadFlags)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    else
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    return profile;
}

class WebEngineBrowser : public QObject, public BrowserEngine {
public:
    WebEngineBrowser(BrowserEngineHost* host, QWidget* parent)
        : profile_(softwareProfile(this)), interceptor_(new OfflineInterceptor(profile_))
    {
        profile_->setUrlRequestInterceptor(interceptor_);
        page_ = new HostPage(profile_, host, this);
        view_ = new HostView(host, parent);
        view_->setPage(page_);
        connect(page_, &QWebEnginePage::loadFinished, this, [this, host](bool ok) {
            if (ok) page_->runJavaScript(QString::fromUtf8(kSteppedMarquee), QWebEngineScript::ApplicationWorld);
            host->engineLoaded(ok);
        });
        connect(page_, &QWebEnginePage::newWindowRequested, this, [host](QWebEngineNewWindowRequest& request) {
            // Never a window of the engine's own; the host decides where the address goes.
            host->engineNewWindow(request.requestedUrl(), request.isUserInitiated());
        });

        QWebEngineSettings* s = profile_->settings();
        using A = QWebEngineSettings;
        for (A::WebAttribute off :
             {A::JavascriptEnabled, A::JavascriptCanOpenWindows, A::JavascriptCanAccessClipboard,
              A::JavascriptCanPaste, A::PluginsEnabled, A::LocalStorageEnabled,
              A::LocalContentCanAccessFileUrls, A::ErrorPageEnabled, A::FullScreenSupportEnabled,
              A::ScreenCaptureEnabled, A::WebGLEnabled, A::Accelerated2dCanvasEnabled,
              A::AutoLoadIconsForPage, A::TouchIconsEnabled, A::FocusOnNavigationEnabled,
              A::AllowRunningInsecureContent, A::AllowGeolocationOnInsecureOrigins,
              A::AllowWindowActivationFromJavaScript, A::HyperlinkAuditingEnabled, A::DnsPrefetchEnabled,
              A::PdfViewerEnabled, A::NavigateOnDropEnabled})
            s->setAttribute(off, false);
        // A page from a file may show pictures from the network (nothing else of it loads or runs).
        s->setAttribute(A::LocalContentCanAccessRemoteUrls, true);
        s->setAttribute(A::WebRTCPublicInterfacesOnly, true);
        s->setUnknownUrlSchemePolicy(A::DisallowUnknownUrlSchemes);
        // Pages written in the Japanese code page without saying so, in the suite's Gothic faces.
        s->setDefaultTextEncoding(QStringLiteral("Shift_JIS"));
        s->setFontFamily(A::StandardFont, QStringLiteral("IPAPGothic"));
        s->setFontFamily(A::SansSerifFont, QStringLiteral("IPAPGothic"));
        s->setFontFamily(A::FixedFont, QStringLiteral("IPAGothic"));
        s->setFontSize(A::DefaultFontSize, 16);
    }
    ~WebEngineBrowser() override
    {
        // The page goes before its profile.
        delete view_;
        delete page_;
    }

    QWidget* widget() override { return view_; }

    void apply(const BrowserEngineSettings& settings) override
    {
        QWebEngineSettings* s = profile_->settings();
        s->setAttribute(QWebEngineSettings::AutoLoadImages, settings.images);
        s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, !settings.videos);
        s->setAttribute(QWebEngineSettings::ShowScrollBars, settings.scrollBars);
        page_->setAudioMuted(!settings.sounds);
        profile_->setHttpCacheType(settings.noCache ? QWebEngineProfile::NoCache : QWebEngineProfile::MemoryHttpCache);
        interceptor_->offline = settings.offline;
    }

    void load(const QUrl& url) override { page_->load(url); }
    QUrl url() const override { return page_->url(); }
    QString title() const override { return page_->title(); }

private:
    QWebEngineProfile* profile_;
    OfflineInterceptor* interceptor_;
    QWebEnginePage* page_ = nullptr;
    QWebEngineView* view_ = nullptr;
};

}  // namespace

BrowserEngine* makeWebEngineBrowser(BrowserEngineHost* host, QWidget* parent)
{
    return new WebEngineBrowser(host, parent);
}

}  // namespace kd::news
