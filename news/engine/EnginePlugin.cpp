// KdNewsEngine: the module the news ticker loads once its window is on the screen, with the web
// engine that draws the headline page.

#include "BrowserEngine.h"
#include "WebEngineBrowser.h"

#include <QObject>

namespace kd::news {

class EnginePlugin : public QObject, public BrowserEngineFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KdNewsBrowserEngineFactory_iid)
    Q_INTERFACES(kd::news::BrowserEngineFactory)

public:
    BrowserEngine* create(BrowserEngineHost* host, QWidget* parent) override
    {
        return makeWebEngineBrowser(host, parent);
    }
};

}  // namespace kd::news

#include "EnginePlugin.moc"
