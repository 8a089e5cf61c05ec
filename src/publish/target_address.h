// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A publish target as the user writes it and as the program derives the rest
// from it. The notation is the one file-transfer programs use:
//
//   sftp://user@host:port/folder/     SSH file transfer
//   ftpes://user@host/folder/         FTP with explicit TLS (AUTH TLS, port 21)
//   ftps://user@host/folder/          FTP with implicit TLS (port 990)
//   ftp://user@host/folder/           plain FTP (only where the user allows it)
//
// The folder after the host is the page's folder: "/var/www/html/" from the
// server's root, "/~/www/" (or nothing) from the folder the login starts in. A
// password never belongs in it.
#include <string>
#include <vector>

#include "model/publish_target.h"

namespace mq {

// A line break or another control character: never part of a remote path or a
// server's name, and in a command to the server it would start another command.
bool HasControlCharacter(const std::string& text);

// A server's name as an address may hold it: letters, digits, ".", "-" and "_"
// (and the bytes of a name in another script), or an IPv6 address (hex digits,
// ":" and ".").
bool IsServerName(const std::string& host);

// Reads the notation into the target's protocol, host, port, user and page
// folder; the rest of the target stays. False with the reason in `error` for a
// text that is not such an address.
bool ParseServerAddress(const std::string& text, PublishTarget& target, std::string& error);
// The notation of the target's server and page folder.
std::string ServerAddress(const PublishTarget& target);

// A folder as the target keeps it: "" (the login folder), "name/" or "/a/b/";
// backslashes become slashes, doubled slashes and "./" go.
std::string NormalFolder(const std::string& folder);
// The page's folder and the form mailer's ("formmailer/" beside the page unless
// the target names another), normalised.
std::string PageFolderOf(const PublishTarget& target);
std::string FormMailerFolderOf(const PublishTarget& target);

// The page's file name on the server: the last part of the page's address
// ("form.html"), decoded; "index.html" for an address that ends in "/". Empty
// when the address names none that a file could have.
std::string PageFileName(const PublishTarget& target);
// The address of the page's folder ("https://h/contact/"), empty for an address
// that is not http or https.
std::string PageFolderUrl(const PublishTarget& target);
// The form mailer's public address: the target's, or else the page's folder
// address followed by the form mailer folder's place below the page's and
// "formmail.php". Empty when neither tells it.
std::string FormMailerUrlOf(const PublishTarget& target);

// What keeps the target from being published to, in the user's words (empty: nothing).
struct TargetProblem {
    std::string key;  // the designer's language key
    std::string text;
};
std::vector<TargetProblem> TargetProblems(const PublishTarget& target);

}  // namespace mq
