// Passwords and keys at rest: encrypted for one user when they must be read back, hashed when not.
#pragma once

#include <QString>

namespace korvel {

class Secrets {
public:
    /// The key is made at the first `Protect`, in a file that only the user can read.
    explicit Secrets(QString keyPath);

    /// The text to store: 59 characters and four more for every three bytes. An empty or already protected
    /// text stays as it is. Throws `Error` when there is no key and none can be made.
    QString Protect(const QString& clear) const;
    /// A text that was never protected comes back as it is; another user's, or a damaged one, as "".
    QString Reveal(const QString& stored) const;
    static bool IsProtected(const QString& stored);

private:
    QString keyPath_;
};

/// The user's key file, beside the settings.
QString SecretKeyPath();

/// Salted, and slow on purpose (a tenth of a second).
QString HashPassword(const QString& password);
bool PasswordMatches(const QString& password, const QString& hash);
bool IsPasswordHash(const QString& text);

}  // namespace korvel
