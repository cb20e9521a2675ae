#pragma once
// What the browser host control (TUIWebBrowser) tells the engine, as numbers: the host flags its
// properties stand for, the download-control set and its flags, the answer codes of its
// questions to the host and the kinds of context menu. Plain values, so that the arithmetic is
// tested without a browser; the control maps each onto the engine's own settings.

#include <QFlags>
#include <cstdint>

namespace kd::news {

// Answers to the engine's questions.
using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = HRESULT(0x80020003u);  // no such ambient property

constexpr int DISPATCH_PROPERTYGET = 2;

// Host flags (the properties Ie… that stand for them).
constexpr std::uint32_t DOCHOSTUIFLAG_NO3DBORDER = 0x4;                      // IeNO3DBORDER
constexpr std::uint32_t DOCHOSTUIFLAG_SCROLL_NO = 0x8;                       // IeSCROLL_hidden
constexpr std::uint32_t DOCHOSTUIFLAG_DISABLE_SCRIPT_INACTIVE = 0x10;        // IeDontSCRIPT
constexpr std::uint32_t DOCHOSTUIFLAG_OVERRIDEBEHAVIORFACTORY = 0x400;       // IeNoBehavior
constexpr std::uint32_t DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE = 0x4000;    // IeAutoComplete

// The download-control ambient property's number.
constexpr int DISPID_AMBIENT_DLCONTROL = -5512;

// Members of the download-control set, in their order.
enum class TDownLoadControl : std::uint16_t {
    CS_Images = 1 << 0,
    CS_Videos = 1 << 1,
    CS_BGSounds = 1 << 2,
    CS_NoScripts = 1 << 3,
    CS_NoJava = 1 << 4,
    CS_NoActiveXRun = 1 << 5,
    cs_NoActiveXDownLoad = 1 << 6,
    CS_DownLoadOnly = 1 << 7,
    CS_ReSynchronize = 1 << 8,
    CS_NoCash = 1 << 9,
    CS_NoFrame = 1 << 10,
    CS_ForceOffLine = 1 << 11,
    CS_NoClientPull = 1 << 12,
    CS_Silent = 1 << 13,
    CS_OffLine = 1 << 14,
};
Q_DECLARE_FLAGS(TDownLoadControl_, TDownLoadControl)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDownLoadControl_)

// The set a new control starts with: [CS_Images, CS_Videos, CS_BGSounds].
TDownLoadControl_ defaultDownLoadControl();

// The download-control flags (DLCTL_…) of a set, or-ed: the ambient property's value.
std::int32_t downLoadControlFlags(TDownLoadControl_ set);

// The host properties that become host flags.
struct HostFlagProperties {
    bool IeNO3DBORDER = false;
    bool IeSCROLL_hidden = false;
    bool IeDontSCRIPT = false;
    bool IeNoBehavior = false;
    bool IeAutoComplete = true;
};
// The flags field of the host information: the flags of the properties that are true.
std::uint32_t hostInfoFlags(const HostFlagProperties& p);

// Kinds of context menu (the first argument of the context-menu event).
constexpr std::uint32_t CONTEXT_MENU_DEFAULT = 0;
constexpr std::uint32_t CONTEXT_MENU_IMAGE = 1;
constexpr std::uint32_t CONTEXT_MENU_CONTROL = 2;
constexpr std::uint32_t CONTEXT_MENU_TEXTSELECT = 4;
constexpr std::uint32_t CONTEXT_MENU_ANCHOR = 5;

// The kind of menu asked for at a point of the page.
struct ContextMenuPoint {
    bool onLink = false;
    bool onImage = false;
    bool editable = false;
    bool hasSelection = false;
};
std::uint32_t contextMenuKind(const ContextMenuPoint& p);

}  // namespace kd::news
