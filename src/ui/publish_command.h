// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Veröffentlichen": the open document's page and its form mailer onto its
// publish target, then the checks from outside. The transfer runs on a thread
// of its own while the publish dialog shows its progress; whatever the user must
// decide on the way (a server not met before, config.php on the server) is asked
// on the window's thread while the transfer waits.
#include <QString>

#include <functional>
#include <memory>

#include "model/publish_target.h"
#include "publish/curl_remote.h"
#include "publish/http_client.h"
#include "publish/known_servers.h"
#include "publish/remote_files.h"

namespace mq::ui {

class MainWindow;

// How the designer reaches servers: libcurl, unless a test stands in.
struct PublishConnections {
    std::function<std::unique_ptr<mq::RemoteFiles>(const mq::PublishTarget&, mq::Credentials, const mq::KnownServers&,
                                                   std::function<bool()> cancelled)>
        files;
    std::function<std::unique_ptr<mq::HttpGetter>()> web;
};
PublishConnections& Connections();
// Back to libcurl.
void ResetConnections();

// The keyring's name for the login at a target ("sftp://user@host:22"); the key
// file's passphrase is kept under "key:" and the key file's path.
QString KeyringAccount(const mq::PublishTarget& target);

// The target's dialog; on OK the target is one step of the document. False when cancelled.
bool EditPublishTarget(MainWindow& window);

// The whole command. Returns when the publish dialog is closed.
void Publish(MainWindow& window);

}  // namespace mq::ui
