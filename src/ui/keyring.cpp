// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyring.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace mq::ui {

namespace {

// Runs a job and waits for it; the event loop goes on meanwhile (the keyring may ask the user).
void Wait(QKeychain::Job& job) {
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

QString Keyring::Service() { return QStringLiteral("Mailquill publish"); }

Keyring::Entry Keyring::Read(const QString& account) {
    QKeychain::ReadPasswordJob job(Service());
    // Never a file with the secret in the clear in place of a keyring.
    job.setInsecureFallback(false);
    job.setKey(account);
    Wait(job);
    Entry entry;
    switch (job.error()) {
        case QKeychain::NoError:
            entry.status = Status::Found;
            entry.secret = job.textData();
            break;
        case QKeychain::EntryNotFound:
            entry.status = Status::NotFound;
            break;
        default:
            entry.status = Status::Unavailable;
            entry.problem = job.errorString();
            break;
    }
    return entry;
}

bool Keyring::Write(const QString& account, const QString& secret, QString* problem) {
    QKeychain::WritePasswordJob job(Service());
    job.setInsecureFallback(false);
    job.setKey(account);
    job.setTextData(secret);
    Wait(job);
    if (job.error() == QKeychain::NoError) return true;
    if (problem) *problem = job.errorString();
    return false;
}

void Keyring::Remove(const QString& account) {
    QKeychain::DeletePasswordJob job(Service());
    job.setInsecureFallback(false);
    job.setKey(account);
    Wait(job);
}

}  // namespace mq::ui
