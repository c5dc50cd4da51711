/*
 * Builds the key and dial objects in member order, so each one receives references to members
 * already constructed.
 */
#include "penhost/keys/key_funcs.h"

namespace penhost::keys {

ZKeyFuncs::ZKeyFuncs(ZKeyFuncContext ctx)
    : m_Ctx(std::move(ctx)),
      m_Tools(m_Ctx.cfg),
      m_Actions(m_Ctx, m_HoldBits),
      m_Exec(m_Ctx, m_Actions, m_Tools),
      m_Events(m_Ctx, m_Exec),
      m_AppDials(m_Actions),
      m_Dials(m_Ctx, m_Actions, m_AppDials) {}

}  // namespace penhost::keys
