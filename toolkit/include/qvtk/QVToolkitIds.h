// Identifiers and class-info records of every toolkit class and interface.
#pragma once

#include "qv/CLINFO.h"
#include "qv/guid.h"

namespace qvtk {

using qv::guid_parse::literals::operator""_guid;

// The module name every toolkit class-info record points to.
inline constexpr char DLLNameQVToolkit[] = "QVToolkit";

// Classes of the class table, in row order.
inline constexpr qv::CLSID CLSID_QVResourceCallbacksMgr          = "{7C381ACF-2123-4B20-B597-7565B906124C}"_guid;
// The initializer is a constant expression, so the text in braces is parsed while compiling and
// the value can be used in other constexpr data, such as the class-info records below. Being
// inline, the constant may be defined in a header included by many source files and is still one
// object in the linked module.
inline constexpr qv::CLSID CLSID_QVResourcesOwnersInfoCollection = "{53E67170-25CA-4B3C-8EEB-345B31C03818}"_guid;
// Not interchangeable with IID_IQVResourceHolderInternalFrThr, despite the shared name: this value
// names the class, that one an interface to ask an object for, and the two values differ.
inline constexpr qv::CLSID CLSID_QVResourceHolderInternalFrThr   = "{BEEDFDFD-161C-4124-9A65-FC27C4CEE5EC}"_guid;
inline constexpr qv::CLSID CLSID_QVResourceHolder                = "{D24014E7-AF25-4D11-8EFC-45F63B24B267}"_guid;
inline constexpr qv::CLSID CLSID_QVToolkitDriver                 = "{DAC34320-A791-4053-9FD4-7683B1784AE0}"_guid;
inline constexpr qv::CLSID CLSID_QVResourceClient                = "{6D696271-1578-4661-B961-AEB516C5DB26}"_guid;
inline constexpr qv::CLSID CLSID_QVRWPriorityHolder              = "{A05AD4A9-9251-44F3-9BC7-941103F63972}"_guid;
inline constexpr qv::CLSID CLSID_QVResourceServer                = "{BA4054B4-2CB7-44BB-80D3-A81124979A92}"_guid;
inline constexpr qv::CLSID CLSID_DiagCounters                    = "{1A1ED2B9-0CEF-4EB4-B3EE-64972F873D15}"_guid;
inline constexpr qv::CLSID CLSID_QVClientSharedRAM               = "{57341779-33AC-417B-94F7-9C4BF3349F97}"_guid;
inline constexpr qv::CLSID CLSID_QVClientSharedRAMMgr            = "{DE799068-4874-40EB-B597-00459126B86B}"_guid;
inline constexpr qv::CLSID CLSID_QVRAMClientFifoMgr              = "{35380537-157E-429B-8C00-E2CC5E0D9238}"_guid;
inline constexpr qv::CLSID CLSID_QVServerSharedRAM               = "{D2AA93C7-E6B8-490F-9F85-F449CFDAFED8}"_guid;
inline constexpr qv::CLSID CLSID_QVServerSharedRAMMgr            = "{593071CC-C0BB-4678-87F8-95DDB38A1355}"_guid;
inline constexpr qv::CLSID CLSID_QVCPUPriorityHolder             = "{3EBF238C-98D1-443B-A9A4-72D915841B51}"_guid;
inline constexpr qv::CLSID CLSID_QVLockedMemory                  = "{475689BE-973D-4762-8AD3-2F52B04723E0}"_guid;
// Row 17, the last of the table. The class-info records below repeat this order, so
// CLSID_QVLockedMemory and CLINFO_QVLockedMemory are both sixteenth; a row added to one list
// belongs at the same place in the other.
inline constexpr qv::CLSID CLSID_QVRAMServerFifoMgr              = "{B1E193F1-EE61-43DE-9FB5-539F6D0C1E16}"_guid;

// Internal classes: made directly by other toolkit objects, never by CLSID.
inline constexpr qv::CLSID CLSID_QVResourceCallBack              = "{74E7C22C-504F-4BBD-90CC-135BD5822406}"_guid;
// Objects of this kind reach callers through IQVResourceCallbacksMgr::GetCallbackWrapper, which
// needs a holder and a server callback set beforehand; an identifier alone could supply neither.
inline constexpr qv::CLSID CLSID_QVResourceCallbackWrapper       = "{74440F1D-8137-49F3-9B3F-D2918BDF9D6D}"_guid;
inline constexpr qv::CLSID CLSID_QVResourceHolderWrapper         = "{8885CD84-217E-4128-937E-B24DB60D4D16}"_guid;
inline constexpr qv::CLSID CLSID_QVRAMServerFifo                 = "{E7F5C123-1AF7-4D83-9742-B24A6DE7A3B9}"_guid;
inline constexpr qv::CLSID CLSID_QVRAMClientFifo                 = "{C234BEA0-B711-4D0E-B945-F9F73B51E843}"_guid;

// Records with no class behind them: nothing creates, registers or answers them.
inline constexpr qv::CLSID CLSID_QVRAMCacheSrv                   = "{CE3AAC23-A720-4CFC-93CC-65F17F95843D}"_guid;
inline constexpr qv::CLSID CLSID_QVRAMCacheClient                = "{558B1A18-35DA-4EEF-8478-BED60A4E3528}"_guid;
inline constexpr qv::CLSID CLSID_QVPropertyBagSettingsInRegistry = "{44236150-BA42-4512-831C-29E3B41DA740}"_guid;
// The value is taken even though no class stands behind it: giving it to a new class would make
// two records claim the same identifier.
inline constexpr qv::CLSID CLSID_QVPropertyPageLocale            = "{CEFB7ABD-3553-4B08-9C87-7FCA001C8766}"_guid;

// Class-info records: {class identifier, module name, class name}. Constant
// data, complete before the loader runs any code of the module.
inline constexpr qv::CLINFO CLINFO_QVResourceCallbacksMgr         = {CLSID_QVResourceCallbacksMgr, DLLNameQVToolkit, "QVResourceCallbacksMgr"};
// The three fields are matched by hand. Each CLSID constant has the same type, so a record that
// pairs one class's identifier with another's name still compiles; check both whenever a line is
// copied.
inline constexpr qv::CLINFO CLINFO_QVResourcesOwnersInfoCollection = {CLSID_QVResourcesOwnersInfoCollection, DLLNameQVToolkit, "QVResourcesOwnersInfoCollection"};
// The module name is a static array and the class name a string literal, so both texts last as
// long as the module stays loaded and must never be freed, unlike the runtime strings the
// interfaces hand out.
inline constexpr qv::CLINFO CLINFO_QVResourceHolderInternalFrThr  = {CLSID_QVResourceHolderInternalFrThr, DLLNameQVToolkit, "QVResourceHolderInternalFrThr"};
inline constexpr qv::CLINFO CLINFO_QVResourceHolder               = {CLSID_QVResourceHolder, DLLNameQVToolkit, "QVResourceHolder"};
inline constexpr qv::CLINFO CLINFO_QVToolkitDriver                = {CLSID_QVToolkitDriver, DLLNameQVToolkit, "QVToolkitDriver"};
inline constexpr qv::CLINFO CLINFO_QVResourceClient               = {CLSID_QVResourceClient, DLLNameQVToolkit, "QVResourceClient"};
inline constexpr qv::CLINFO CLINFO_QVRWPriorityHolder             = {CLSID_QVRWPriorityHolder, DLLNameQVToolkit, "QVRWPriorityHolder"};
inline constexpr qv::CLINFO CLINFO_QVResourceServer               = {CLSID_QVResourceServer, DLLNameQVToolkit, "QVResourceServer"};
inline constexpr qv::CLINFO CLINFO_DiagCounters                   = {CLSID_DiagCounters, DLLNameQVToolkit, "DiagCounters"};
inline constexpr qv::CLINFO CLINFO_QVClientSharedRAM              = {CLSID_QVClientSharedRAM, DLLNameQVToolkit, "QVClientSharedRAM"};
inline constexpr qv::CLINFO CLINFO_QVClientSharedRAMMgr           = {CLSID_QVClientSharedRAMMgr, DLLNameQVToolkit, "QVClientSharedRAMMgr"};
inline constexpr qv::CLINFO CLINFO_QVRAMClientFifoMgr             = {CLSID_QVRAMClientFifoMgr, DLLNameQVToolkit, "QVRAMClientFifoMgr"};
inline constexpr qv::CLINFO CLINFO_QVServerSharedRAM              = {CLSID_QVServerSharedRAM, DLLNameQVToolkit, "QVServerSharedRAM"};
inline constexpr qv::CLINFO CLINFO_QVServerSharedRAMMgr           = {CLSID_QVServerSharedRAMMgr, DLLNameQVToolkit, "QVServerSharedRAMMgr"};
inline constexpr qv::CLINFO CLINFO_QVCPUPriorityHolder            = {CLSID_QVCPUPriorityHolder, DLLNameQVToolkit, "QVCPUPriorityHolder"};
inline constexpr qv::CLINFO CLINFO_QVLockedMemory                 = {CLSID_QVLockedMemory, DLLNameQVToolkit, "QVLockedMemory"};
inline constexpr qv::CLINFO CLINFO_QVRAMServerFifoMgr             = {CLSID_QVRAMServerFifoMgr, DLLNameQVToolkit, "QVRAMServerFifoMgr"};

// Records of the internal classes, in the order of their identifiers above. Having a record does
// not make a class creatable by CLSID.
inline constexpr qv::CLINFO CLINFO_QVResourceCallBack             = {CLSID_QVResourceCallBack, DLLNameQVToolkit, "QVResourceCallBack"};
inline constexpr qv::CLINFO CLINFO_QVResourceCallbackWrapper      = {CLSID_QVResourceCallbackWrapper, DLLNameQVToolkit, "QVResourceCallbackWrapper"};
inline constexpr qv::CLINFO CLINFO_QVResourceHolderWrapper        = {CLSID_QVResourceHolderWrapper, DLLNameQVToolkit, "QVResourceHolderWrapper"};
inline constexpr qv::CLINFO CLINFO_QVRAMServerFifo                = {CLSID_QVRAMServerFifo, DLLNameQVToolkit, "QVRAMServerFifo"};
inline constexpr qv::CLINFO CLINFO_QVRAMClientFifo                = {CLSID_QVRAMClientFifo, DLLNameQVToolkit, "QVRAMClientFifo"};

// These records have the same form as those above, so nothing in their data tells a reader that no
// class answers to them.
inline constexpr qv::CLINFO CLINFO_QVRAMCacheSrv                  = {CLSID_QVRAMCacheSrv, DLLNameQVToolkit, "QVRAMCacheSrv"};
inline constexpr qv::CLINFO CLINFO_QVRAMCacheClient               = {CLSID_QVRAMCacheClient, DLLNameQVToolkit, "QVRAMCacheClient"};
inline constexpr qv::CLINFO CLINFO_QVPropertyBagSettingsInRegistry = {CLSID_QVPropertyBagSettingsInRegistry, DLLNameQVToolkit, "QVPropertyBagSettingsInRegistry"};
inline constexpr qv::CLINFO CLINFO_QVPropertyPageLocale           = {CLSID_QVPropertyPageLocale, DLLNameQVToolkit, "QVPropertyPageLocale"};

// Interface identifiers. IQVResourceClientCallBack is declared by its
// identifier only; no toolkit class implements it.
inline constexpr qv::IID IID_IQVLockedMemory                   = "{A3BF7A29-3551-4F70-95B9-9F71BA23F72E}"_guid;
// An interface struct takes its __uuid from the constant here, as IQVToolkitDriverMemory does with
// this one. Changing a digit compiles without complaint, yet a module built earlier keeps asking
// for the old value and its query no longer matches.
inline constexpr qv::IID IID_IQVToolkitDriverMemory            = "{5CF27A18-0EFD-40AA-8752-D4A66A75C78D}"_guid;
inline constexpr qv::IID IID_IQVClientSharedRAM                = "{E1777D58-1748-44E2-9AAD-76E6ABFC7CD1}"_guid;
inline constexpr qv::IID IID_IQVClientSharedRAMMgr             = "{8AAAA5B0-F4C6-4076-8EDB-627EEE98B9E0}"_guid;
inline constexpr qv::IID IID_IQVServerSharedRAM                = "{29CF28FF-238E-49FF-BCEC-7DF0BCA32B7D}"_guid;
inline constexpr qv::IID IID_IQVServerSharedRAMMgr             = "{18D32169-CA11-4A45-9EF7-9C5EBA44CE8D}"_guid;
inline constexpr qv::IID IID_IQVRAMFifoStats                   = "{A8434A84-4EC0-4791-94EB-8BF525859410}"_guid;
inline constexpr qv::IID IID_IQVRAMReadFifo                    = "{91B0A217-05B8-46D8-8EC6-024949EEF7A6}"_guid;
inline constexpr qv::IID IID_IQVRAMWriteFifo                   = "{F7629AD0-09AF-4A65-8F8C-0612A07EE31C}"_guid;
inline constexpr qv::IID IID_IQVRAMServerFifo                  = "{7D94D2AA-E476-4D97-BDC0-430FFDB3A818}"_guid;
inline constexpr qv::IID IID_IQVRAMServerFifoInternal          = "{7BAA6A60-8862-4338-BE4C-EE34CD9E4DDF}"_guid;
inline constexpr qv::IID IID_IQVRAMServerFifoMgr               = "{0439F28F-2AE7-42ED-829D-E2AEF5770E33}"_guid;
inline constexpr qv::IID IID_IQVRAMServerFifoMgr2              = "{B148EC59-EE71-45E4-9E04-5EAE1ABF78B9}"_guid;
// A suffix makes a separate identifier, not an alias: the values for the plain name, 2, Ex and Ex2
// all differ, so a query for one is not a query for another.
inline constexpr qv::IID IID_IQVRAMServerFifoMgrEx             = "{6CC4B91A-02D0-48E3-A2AB-0A1741418D8D}"_guid;
inline constexpr qv::IID IID_IQVRAMServerFifoMgrEx2            = "{6CFF694B-27B2-4DD4-94EC-4B443DD2DD46}"_guid;
inline constexpr qv::IID IID_IQVRAMClientFifo                  = "{CDFF786B-C950-451D-8964-B12204D04E68}"_guid;
inline constexpr qv::IID IID_IQVRAMClientFifoMgr               = "{BB8E00A9-8A22-4AB9-8CB5-E0BA268261A3}"_guid;
inline constexpr qv::IID IID_IQVRAMClientFifoMgr2              = "{70B75373-A42C-40C4-A937-1F36E3E189B9}"_guid;
inline constexpr qv::IID IID_IDiagCounters                     = "{B644FED3-3FCB-42D8-909B-A9EB1E069631}"_guid;
inline constexpr qv::IID IID_IQVCPUPriorityHolder              = "{E540971D-A999-4D65-B188-17F640998333}"_guid;
inline constexpr qv::IID IID_IQVRWPriorityHolder               = "{F055A8FC-81B6-4605-84C9-C7D1892CFF4E}"_guid;
inline constexpr qv::IID IID_IQVResourceServer                 = "{126400FA-364F-49D1-A56B-2D3E2B051FEB}"_guid;
// Needs its own value because the method tables differ. Not counting the methods of IQVUnknown,
// QVCheckUnlockAllResources is the eighth method here but the fourteenth in IQVResourceServer,
// where six read-only methods come before it. A pointer obtained under one identifier and used as
// the other would call the wrong method from the eighth on.
inline constexpr qv::IID IID_IQVResourceServer_Old             = "{65E8F4E8-6DAB-469D-B0D4-1244C2C29FFB}"_guid;
// The narrow view of a server that a holder's callback is bound to: GetResourceCallBack asks the
// server object for this interface and returns the query's status if it is not answered.
inline constexpr qv::IID IID_IQVResourceServerCallBack         = "{B1CB4FA7-4CFD-440E-BE77-E33DE4755706}"_guid;
inline constexpr qv::IID IID_IQVResourceCallBack               = "{73D09A68-7D31-4CEF-932D-06B7EE54089D}"_guid;
inline constexpr qv::IID IID_IQVResourceCallBackInfo           = "{0576858A-EA28-4DF9-B7A5-954C734C289D}"_guid;
inline constexpr qv::IID IID_IQVResourceHolder                 = "{966356C2-2DEB-4160-9802-080AD1DC1C1F}"_guid;
inline constexpr qv::IID IID_IQVResourceHolderEx               = "{5A53E054-D214-4E8E-A4A9-186F94CE6FA8}"_guid;
inline constexpr qv::IID IID_IQVResourceHolderInfo             = "{A2255D58-3C7F-4322-82B3-22CC3C0C8988}"_guid;
inline constexpr qv::IID IID_IQVResourceHolderInfo2            = "{F3EC4EF0-EC19-4F0E-A57C-23B1F2CDE0B5}"_guid;
// IQVResourceHolderInfo, 2 and 3 each derive directly from IQVUnknown, not from one another. A
// caller that wants both to read and to replace the description must query for 2 and 3 separately.
inline constexpr qv::IID IID_IQVResourceHolderInfo3            = "{BC34213D-29AC-4CAE-BDFE-1933F0E1765C}"_guid;
inline constexpr qv::IID IID_IQVResourceHolderInternalFrThr    = "{F55A3D72-EDDC-410D-B89E-0DBDD00C8FDB}"_guid;
// IQVResourceCallbackWrapper extends IQVResourceHolderWrapper, so its pointer also serves as the
// base interface without a query. The reverse does not hold: a holder wrapper has no callback to
// validate.
inline constexpr qv::IID IID_IQVResourceCallbackWrapper        = "{A73BC0EB-41EB-4EA8-94F0-5B7C16C85EE2}"_guid;
inline constexpr qv::IID IID_IQVResourceHolderWrapper          = "{89FEDDC5-697D-43FE-9F2F-DA11758126C8}"_guid;
inline constexpr qv::IID IID_IQVResourceCallbacksMgr           = "{03FBCDE3-7F3E-47FE-9915-5C4A7EA1D4F5}"_guid;
// The client mirrors IQVResourceServer but is no substitute for it: the first method is
// ConnectPearServer where the server has QVUnlockAllResources, while the other fifteen follow in
// the same order. The client therefore offers no operation that frees all locks of a holder at
// once.
inline constexpr qv::IID IID_IQVResourceClient                 = "{060508C9-6F76-4EF4-97E4-2C61FF4F08D2}"_guid;
inline constexpr qv::IID IID_IQVResourcesOwnersInfoCollection  = "{36336718-46FC-4C88-94B2-7CEA351376DD}"_guid;
// The second collection interface derives from the first and adds its two methods at the end, so
// the inherited methods keep their places and code written for the first works on a pointer to
// either.
inline constexpr qv::IID IID_IQVResourcesOwnersInfoCollection2 = "{BC8888FA-FEC1-4B3C-BD63-4CE3F0BBFF50}"_guid;
// The identifier that an object passed to IQVResourceHolderEx::SetClientCallBack must answer; if
// it does not, the query's status is returned and the callback set before stays in force.
inline constexpr qv::IID IID_IQVResourceClientCallBack         = "{F838C148-CDCA-4FC0-934E-2EAD414F75B3}"_guid;

}  // namespace qvtk
