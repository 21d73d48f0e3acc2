/*
 * Links each thread's open scopes into a list through m_outer, so scopes must end in reverse order
 * of opening, on the thread that opened them.
 */
#include "audit/audit_scope.h"

namespace curavel::audit {

namespace {

thread_local const Scope *innermost = nullptr;

} // namespace

Scope::Scope(Actor actor) : m_actor(std::move(actor)), m_outer(innermost) { innermost = this; }

Scope::~Scope() { innermost = m_outer; }

const Actor &Scope::current()
{
    static const Actor server{.action = "server"};
    return innermost ? innermost->m_actor : server;
}

} // namespace curavel::audit
