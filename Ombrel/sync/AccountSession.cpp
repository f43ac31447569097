#include "sync/AccountSession.h"

namespace ombrel {

AccountSession::AccountSession(QObject *parent)
    : QObject(parent)
{}

} // namespace ombrel
