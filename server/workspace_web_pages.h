#pragma once
// The pages a workspace window and the chat window show: announcement, basic
// data, virtual market, the futures-spot message page, chat and the link
// page. Each page reads back what the
// terminal put into its address (the account, the instrument and its name,
// the signature or the scrambled query) and shows it, so a wrong address is
// visible at a glance. Every value from the query is escaped before it is
// written into the page.
#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace qdx {

// The page for path with its query (the part after '?', still encoded);
// nothing for a path that is not one of these pages.
std::optional<QByteArray> workspacePageHtml(QByteArrayView path, QByteArrayView query, bool taiwan);

// "ok", "bad signature" or "bad day": what the basic-data page says of the
// signed query "<letter><rawCode>&NA=..&ID=..&T=dd&M=..".
QByteArray checkBasicSignature(QByteArrayView query);

} // namespace qdx
