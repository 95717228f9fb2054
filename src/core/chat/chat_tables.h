#pragma once
// The chat client's tables: user statuses, groups and their members, and the
// message stores. Everything in them comes from the peer, so each table has a
// cap; a full table refuses new names rather than grow without end.
#include "core/chat/chat_message.h"

#include <QByteArray>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace qdx::chat {

inline constexpr size_t kMaxUsers = 4096;
inline constexpr size_t kMaxGroups = 64;
inline constexpr size_t kMaxMembersPerGroup = 1024;
inline constexpr size_t kMaxStoredMessages = 2000;
inline constexpr size_t kMaxAnswersPerMessage = 200;
inline constexpr size_t kMaxKnownIds = 20000;

inline constexpr char kStatusOnline = 'o';
inline constexpr char kStatusOffline = '.';

// Status byte per user name; 0 for a user never seen.
class UserStatusTable {
public:
    bool set(const QByteArray& user, char status);
    void remove(const QByteArray& user);
    char statusOf(const QByteArray& user) const;
    void clear() { statuses_.clear(); }
    size_t size() const { return statuses_.size(); }

private:
    std::map<QByteArray, char> statuses_;
};

// Group name (with its leading '@') -> member names, both in byte order.
class GroupTable {
public:
    using Members = std::set<QByteArray>;

    // The named group, made when missing and there is room; null otherwise.
    Members* findSub(const QByteArray& name, bool create);
    const Members* find(const QByteArray& name) const;
    bool addMember(const QByteArray& group, const QByteArray& user);
    bool isMember(const QByteArray& group, const QByteArray& user) const;
    const std::map<QByteArray, Members>& groups() const { return groups_; }
    void clear() { groups_.clear(); }

private:
    std::map<QByteArray, Members> groups_;
};

// Identifiers of messages received, for answering them.
class KnownMessageIds {
public:
    void add(uint32_t id);
    bool contains(uint32_t id) const { return ids_.count(id) != 0; }
    size_t size() const { return ids_.size(); }

private:
    std::set<uint32_t> ids_;
};

// TarbyTeamMessageManager: messages by identifier, each with its answers.
class TarbyTeamMessageManager {
public:
    struct Thread {
        ChatMessage message;
        std::vector<ChatMessage> answers;   // oldest first
    };

    // An 'A' for a known identifier is kept as an answer only when it is
    // strictly newer than the newest answer held; a message with a new
    // identifier is stored; anything else is refused. A full store drops its
    // lowest identifier to make room.
    bool addMessage(const ChatMessage& message);
    const Thread* find(uint32_t id) const;
    size_t count() const { return threads_.size(); }
    void clear() { threads_.clear(); }
    const std::map<uint32_t, Thread>& threads() const { return threads_; }

private:
    std::map<uint32_t, Thread> threads_;
};

} // namespace qdx::chat
