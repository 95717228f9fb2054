#pragma once
// Folders the terminal creates for its data are the user's alone: the work
// directory holds watch lists, the accounts' lists and cached market data,
// and on a shared machine nobody else should read them.
#include <QFileDevice>
#include <QString>

namespace qdx {

inline constexpr QFileDevice::Permissions kOwnerOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kOwnerOnlyDirectory =
    kOwnerOnlyFile | QFileDevice::ExeOwner;

// Creates every missing folder of path with owner-only access (each is made
// with those rights, so there is no moment it is open to others). Folders
// that already exist keep their rights: the user may have chosen them.
// True when path is a folder afterwards.
bool makePrivatePath(const QString& path);

} // namespace qdx
