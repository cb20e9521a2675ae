/*
 * Turns plain property values into the numbers a browser host hands to its engine.
 * Download-control members go through a table, host properties are tested one by one and or-ed,
 * and a menu kind is picked by the first test that holds. The functions keep no state, so they can
 * be called in any order.
 */
#include "BrowserHostFlags.h"

namespace kd::news {

namespace {

// Pairs the two because a member's own bit is not its flag's bit: CS_Images is 1 in the set but
// contributes 0x10.
struct MemberFlag {
    TDownLoadControl member;
    std::uint32_t flag;
};

// Each member and the DLCTL_ flag it contributes.
constexpr MemberFlag kMemberFlags[] = {
    {TDownLoadControl::CS_Images, 0x10},          // DLCTL_DLIMAGES
    {TDownLoadControl::CS_Videos, 0x20},          // DLCTL_VIDEOS
    {TDownLoadControl::CS_BGSounds, 0x40},        // DLCTL_BGSOUNDS
    {TDownLoadControl::CS_NoScripts, 0x80},       // DLCTL_NO_SCRIPTS
    {TDownLoadControl::CS_NoJava, 0x100},         // DLCTL_NO_JAVA
    {TDownLoadControl::CS_NoActiveXRun, 0x200},   // DLCTL_NO_RUNACTIVEXCTLS
    {TDownLoadControl::cs_NoActiveXDownLoad, 0x400},  // DLCTL_NO_DLACTIVEXCTLS
    {TDownLoadControl::CS_DownLoadOnly, 0x800},   // DLCTL_DOWNLOADONLY
    {TDownLoadControl::CS_ReSynchronize, 0x2000}, // DLCTL_RESYNCHRONIZE
    {TDownLoadControl::CS_NoCash, 0x4000},        // DLCTL_PRAGMA_NO_CACHE
    {TDownLoadControl::CS_NoFrame, 0x1000},       // DLCTL_NO_FRAMEDOWNLOAD
    {TDownLoadControl::CS_ForceOffLine, 0x10000000},  // DLCTL_FORCEOFFLINE
    {TDownLoadControl::CS_NoClientPull, 0x20000000},  // DLCTL_NO_CLIENTPULL
    {TDownLoadControl::CS_Silent, 0x40000000},    // DLCTL_SILENT
    {TDownLoadControl::CS_OffLine, 0x80000000},   // DLCTL_OFFLINE
};

}  // namespace

TDownLoadControl_ defaultDownLoadControl()
{
    return TDownLoadControl::CS_Images | TDownLoadControl::CS_Videos | TDownLoadControl::CS_BGSounds;
}

std::int32_t downLoadControlFlags(TDownLoadControl_ set)
{
    std::uint32_t flags = 0;
    for (const MemberFlag& m : kMemberFlags)
        if (set.testFlag(m.member)) flags |= m.flag;
    // Summed unsigned because 0x80000000 (CS_OffLine) does not fit a signed 32-bit value; with it
    // in the set the result is negative. The default set gives 0x70.
    return std::int32_t(flags);
}

std::uint32_t hostInfoFlags(const HostFlagProperties& p)
{
    // Properties left at their defaults give 0x4000, as only IeAutoComplete starts out true.
    std::uint32_t flags = 0;
    if (p.IeNO3DBORDER) flags |= DOCHOSTUIFLAG_NO3DBORDER;
    if (p.IeSCROLL_hidden) flags |= DOCHOSTUIFLAG_SCROLL_NO;
    if (p.IeDontSCRIPT) flags |= DOCHOSTUIFLAG_DISABLE_SCRIPT_INACTIVE;
    if (p.IeNoBehavior) flags |= DOCHOSTUIFLAG_OVERRIDEBEHAVIORFACTORY;
    if (p.IeAutoComplete) flags |= DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE;
    return flags;
}

std::uint32_t contextMenuKind(const ContextMenuPoint& p)
{
    // The order decides when several hold: a picture inside a link gives 5 (anchor), not 1, and
    // selected text in an editable field gives 2, not 4.
    if (p.onLink) return CONTEXT_MENU_ANCHOR;
    if (p.onImage) return CONTEXT_MENU_IMAGE;
    if (p.editable) return CONTEXT_MENU_CONTROL;
    if (p.hasSelection) return CONTEXT_MENU_TEXTSELECT;
    return CONTEXT_MENU_DEFAULT;
}

}  // namespace kd::news
