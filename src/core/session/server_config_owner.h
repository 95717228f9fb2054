#pragma once
// Owner of the server configuration reply (type 253): each payload is parsed
// once here and handed on as typed values. The login notice is stored for the
// login dialog, and the help menu, the key table and the industry classes are
// kept where the parts that use them read them.
#include "core/config/app_config.h"
#include "core/link/server_config.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

namespace qdx {

class ServerConfigOwner : public QObject {
    Q_OBJECT
public:
    explicit ServerConfigOwner(const AppConfig& config, QObject* parent = nullptr);

    // An expanded 253 payload, from the link or from a cache file. Returns the
    // sub-type taken, or nothing for a payload that is not one.
    std::optional<int> apply(const QByteArray& payload);

    // The last key table the server sent; every entry is absent before one.
    const ServerKeyTable& keyTable() const { return keyTable_; }
    bool hasKeyTable() const { return hasKeyTable_; }
    const HelpMenu& helpMenu() const { return helpMenu_; }
    const ClassLists& classLists() const { return classLists_; }
    // The notice page of the key table, when it named a usable one.
    std::optional<NoticeSetting> notice() const { return keyTable_.notice; }

Q_SIGNALS:
    // The login notice, decoded; it is already stored for the next login dialog.
    void loginNoticeChanged(const QString& text);
    void helpMenuChanged(const qdx::HelpMenu& menu);
    void keyTableChanged(const qdx::ServerKeyTable& table);
    void classListsChanged(const qdx::ClassLists& lists);

private:
    const AppConfig& config_;
    ServerKeyTable keyTable_;
    bool hasKeyTable_ = false;
    HelpMenu helpMenu_;
    ClassLists classLists_;
};

} // namespace qdx
