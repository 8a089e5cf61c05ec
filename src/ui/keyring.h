// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's keyring, through QtKeychain: the Secret Service on Linux (GNOME
// Keyring, KWallet), the Keychain on macOS, the Credential Manager on Windows.
// The publish passwords live there and nowhere else; without a keyring the
// designer asks each time. Each call waits for the keyring's answer while the
// event loop runs.
#include <QString>

namespace mq::ui {

class Keyring {
public:
    enum class Status { Found, NotFound, Unavailable };
    struct Entry {
        Status status = Status::Unavailable;
        QString secret;
        QString problem;  // why the keyring could not be used
    };

    // The secret kept under `account`.
    static Entry Read(const QString& account);
    // Keeps the secret; false (with the reason in `problem`) when the keyring refused.
    static bool Write(const QString& account, const QString& secret, QString* problem = nullptr);
    // Forgets it (a password the server refused); nothing when there is none.
    static void Remove(const QString& account);

    // The service name the secrets are kept under.
    static QString Service();
};

}  // namespace mq::ui
