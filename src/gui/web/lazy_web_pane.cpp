/*
 * Puts a placeholder widget where a web pane goes and builds the real pane inside it when the
 * placeholder is first shown. Until then the address, progress handler and error-page choice are
 * kept on the holder and handed over at the build; after it, every call goes straight to the real
 * pane. Each call first checks holder_ and does nothing, or returns an empty result, when it is
 * null.
 */
#include "gui/web/lazy_web_pane.h"

#include <QShowEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <optional>

namespace qdx {

class LazyWebPane::Holder final : public QWidget {
public:
    Holder(WebPaneFactory real, QWidget* parent) : QWidget(parent), factory_(std::move(real))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }

    // The real pane is built here, on the first show, and takes the address
    // given while hidden.
    void build()
    {
        // Builds only once: clearing factory_ after the call keeps a later show from building
        // again.
        if (real_ || !factory_)
            return;
        real_ = factory_(this);
        factory_ = nullptr;
        layout()->addWidget(real_->widget());
        // Only the last handler, setting and address given while hidden reach the real pane.
        if (progress_)
            real_->setProgressHandler(std::move(progress_));
        if (errorPageShown_)
            real_->setErrorPageShown(*errorPageShown_);
        if (!pending_.isEmpty())
            real_->navigate(pending_);
        pending_.clear();
    }

    WebPaneFactory factory_;
    std::unique_ptr<WebPane> real_;
    QUrl pending_;
    std::function<void(int)> progress_;
    std::optional<bool> errorPageShown_;

protected:
    void showEvent(QShowEvent* event) override
    {
        build();
        QWidget::showEvent(event);
    }
};

LazyWebPane::LazyWebPane(WebPaneFactory real, QWidget* parent)
    : holder_(new Holder(std::move(real), parent))
{
    holder_->setObjectName(QStringLiteral("LazyWebPane"));
}

QWidget* LazyWebPane::widget()
{
    return holder_;
}

bool LazyWebPane::navigate(const QUrl& url)
{
    if (!holder_ || !isLoadableWebUrl(url))
        return false;
    // Before the first show the address is only stored, yet true is returned; a later address
    // replaces it.
    if (holder_->real_)
        return holder_->real_->navigate(url);
    holder_->pending_ = url;
    return true;
}

void LazyWebPane::stop()
{
    // Nothing loads before the real pane exists.
    if (holder_ && holder_->real_)
        holder_->real_->stop();
}

void LazyWebPane::clear()
{
    if (!holder_)
        return;
    // Clearing also drops an address that is still waiting for the first show.
    holder_->pending_.clear();
    if (holder_->real_)
        holder_->real_->clear();
}

QUrl LazyWebPane::url() const
{
    if (!holder_)
        return {};
    // Before the build, the stored address counts as the current one.
    return holder_->real_ ? holder_->real_->url() : holder_->pending_;
}

void LazyWebPane::setProgressHandler(std::function<void(int percent)> handler)
{
    Holder* holder = holder_.data();
    if (!holder)
        return;
    if (WebPane* real = holder->real_.get())
        real->setProgressHandler(std::move(handler));
    else
        holder->progress_ = std::move(handler);
}

void LazyWebPane::setErrorPageShown(bool shown)
{
    Holder* holder = holder_.data();
    if (!holder)
        return;
    if (WebPane* real = holder->real_.get())
        real->setErrorPageShown(shown);
    else
        holder->errorPageShown_ = shown;
}

WebPane* LazyWebPane::realPane() const
{
    return holder_ ? holder_->real_.get() : nullptr;
}

WebPaneFactory LazyWebPane::factory(WebPaneFactory real)
{
    // The wrapper fits wherever a WebPaneFactory is taken; the real factory runs at the first
    // show.
    return [real = std::move(real)](QWidget* parent) { return std::make_unique<LazyWebPane>(real, parent); };
}

} // namespace qdx
