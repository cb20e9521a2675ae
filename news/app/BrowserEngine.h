#pragma once
// Between the browser host control (TUIWebBrowser) and the web engine that draws its pages.
//
//   TUIWebBrowser ──BrowserEngine──> the engine: load a page, show or hide, take the host's
//                                    settings
//   the engine ──BrowserEngineHost──> TUIWebBrowser: a context menu is asked for, a navigation
//                                    or a new window wants to happen, a page has loaded
//
// The engine (Qt WebEngine) lives in a module of its own beside the program, KdNewsEngine, loaded
// through BrowserEngineFactory once the window is on the screen: the program does not pay for
// the engine's libraries before its window shows. Only plain Qt types cross this line.

#include "BrowserHostFlags.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <QtPlugin>

class QWidget;

namespace kd::news {

// What the host lets the engine do, from its properties.
struct BrowserEngineSettings {
    bool images = true;       // CS_Images
    bool videos = true;       // CS_Videos: media may play without a click
    bool sounds = true;       // CS_BGSounds (or CS_Videos): the page is not muted
    bool noCache = false;     // CS_NoCash
    bool offline = false;     // CS_ForceOffLine, CS_OffLine: nothing from the network
    bool scrollBars = true;   // not IeSCROLL_hidden
};

enum class NavigationKind { LinkClicked, Typed, Reload, Other };

class BrowserEngineHost {
public:
    virtual ~BrowserEngineHost() = default;
    // A right click at a screen point; S_FALSE: the engine shows its own menu.
    virtual HRESULT engineContextMenu(const ContextMenuPoint& at, QPoint screenPoint) = 0;
    // Whether the engine may load url in the control (anything but the main frame: a frame).
    virtual bool engineNavigation(const QUrl& url, NavigationKind kind, bool isMainFrame) = 0;
    // The page wants url in a new window.
    virtual void engineNewWindow(const QUrl& url, bool userInitiated) = 0;
    // A box the page asks for; S_FALSE: the engine shows its own.
    virtual HRESULT engineMessage(const QString& text) = 0;
    virtual void engineLoaded(bool ok) = 0;
};

class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;
    // The widget that shows the page; the host places it.
    virtual QWidget* widget() = 0;
    virtual void apply(const BrowserEngineSettings& settings) = 0;
    virtual void load(const QUrl& url) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
};

class BrowserEngineFactory {
public:
    virtual ~BrowserEngineFactory() = default;
    // A new engine that asks host its questions, its widget a child of parent.
    virtual BrowserEngine* create(BrowserEngineHost* host, QWidget* parent) = 0;
};

}  // namespace kd::news

#define KdNewsBrowserEngineFactory_iid "org.kd-suite.KdNews.BrowserEngineFactory/1.0"
Q_DECLARE_INTERFACE(kd::news::BrowserEngineFactory, KdNewsBrowserEngineFactory_iid)
