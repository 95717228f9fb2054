/*
 * Implements the capped tables. In the status and group tables an existing key is always updated
 * or accepted, and only a new key is checked against the cap; when full, these tables refuse the
 * new key. The known-id set and the message store evict their lowest key instead.
 */
#include "core/chat/chat_tables.h"

namespace qdx::chat {

bool UserStatusTable::set(const QByteArray& user, char status)
{
    const auto found = statuses_.find(user);
    if (found != statuses_.end()) {
        found->second = status;
        return true;
    }
    // A full table still takes status changes for users it already holds.
    if (statuses_.size() >= kMaxUsers)
        return false;
    statuses_.emplace(user, status);
    return true;
}

void UserStatusTable::remove(const QByteArray& user) { statuses_.erase(user); }

char UserStatusTable::statusOf(const QByteArray& user) const
{
    const auto found = statuses_.find(user);
    return found == statuses_.end() ? '\0' : found->second;
}

GroupTable::Members* GroupTable::findSub(const QByteArray& name, bool create)
{
    const auto found = groups_.find(name);
    if (found != groups_.end())
        return &found->second;
    if (!create || groups_.size() >= kMaxGroups)
        return nullptr;
    // operator[] makes an empty member set, so the group exists even if the member is then
    // refused.
    return &groups_[name];
}

const GroupTable::Members* GroupTable::find(const QByteArray& name) const
{
    const auto found = groups_.find(name);
    return found == groups_.end() ? nullptr : &found->second;
}

bool GroupTable::addMember(const QByteArray& group, const QByteArray& user)
{
    Members* members = findSub(group, true);
    if (!members)
        return false;
    // A member already present succeeds even when the group is full.
    if (members->count(user))
        return true;
    if (members->size() >= kMaxMembersPerGroup)
        return false;
    members->insert(user);
    return true;
}

bool GroupTable::isMember(const QByteArray& group, const QByteArray& user) const
{
    const Members* members = find(group);
    return members && members->count(user) != 0;
}

void KnownMessageIds::add(uint32_t id)
{
    ids_.insert(id);
    // The set is ordered, so the lowest identifier is erased; this can be the one just added.
    if (ids_.size() > kMaxKnownIds)
        ids_.erase(ids_.begin());
}

bool TarbyTeamMessageManager::addMessage(const ChatMessage& message)
{
    const auto found = threads_.find(message.id);
    if (found != threads_.end()) {
        if (message.kind != 'A')
            return false;
        auto& answers = found->second.answers;
        // Only the last answer is compared, since answers are appended in strictly rising time. An
        // equal time is refused.
        if (!answers.empty() && answers.back().time >= message.time)
            return false;
        // A full thread drops its oldest answer, the front of the vector.
        if (answers.size() >= kMaxAnswersPerMessage)
            answers.erase(answers.begin());
        answers.push_back(message);
        return true;
    }
    // A new identifier of any kind, 'A' included, starts a thread. Eviction removes the lowest
    // identifier, not the earliest arrival.
    if (threads_.size() >= kMaxStoredMessages)
        threads_.erase(threads_.begin());
    threads_.emplace(message.id, Thread{message, {}});
    return true;
}

const TarbyTeamMessageManager::Thread* TarbyTeamMessageManager::find(uint32_t id) const
{
    const auto found = threads_.find(id);
    return found == threads_.end() ? nullptr : &found->second;
}

} // namespace qdx::chat
