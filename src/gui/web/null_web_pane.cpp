/*
 * Implements the engine-less pane as a centred, word-wrapped plain-text label, selectable with the
 * mouse, that shows the last accepted address. The label is a child of the given parent.
 */
#include "gui/web/null_web_pane.h"

#include <QLabel>

namespace qdx {

NullWebPane::NullWebPane(QWidget* parent) : label_(new QLabel(parent))
{
    label_->setObjectName(QStringLiteral("WebPaneAddress"));
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

QWidget* NullWebPane::widget() { return label_; }

bool NullWebPane::navigate(const QUrl& url)
{
    // A refused address leaves the previous address and text in place.
    if (!isLoadableWebUrl(url))
        return false;
    url_ = url;
    label_->setText(url.toDisplayString());
    return true;
}

void NullWebPane::clear()
{
    url_.clear();
    label_->clear();
}

WebPaneFactory NullWebPane::factory()
{
    return [](QWidget* parent) { return std::make_unique<NullWebPane>(parent); };
}

} // namespace qdx
