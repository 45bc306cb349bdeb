#pragma once

#include <QString>

class QLocalSocket;

// The local socket through which a later start reaches the running instance of the same user.
namespace InstanceChannel {

// "TessalyInstance-" followed by the user's id, so that each user has an instance of their own,
// in the user's runtime folder.
QString socketName();

// Whether the process at the other end of a connected socket runs as the current user. Both
// ends check it: the receiver acts only on its own user's requests, and the sender hands file
// names only to its own user's instance, never to a listener another user put under the name.
bool isPeerCurrentUser(const QLocalSocket &socket);

} // namespace InstanceChannel
