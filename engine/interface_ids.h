// The identifier of every interface that crosses between the module and the
// engine, and the name and way of asking of each engine service, in one
// table: the module asks by them and the stand-in engine answers by them.
#pragma once

#include "engine/com.h"

// Forward declarations are enough here because the traits use each type only as a template
// argument. The headers that define these interfaces include this one, so including them back
// would make a cycle.
struct IScriptModule;
struct IScript;
struct IDebugPrintSrv;
struct ILockSrv;
struct IDataSrv;
struct ILinkSrv;
struct ILinkToolsSrv;
struct IObjectSrv;
struct IContainSrv;
struct IDoorSrv;
struct IPropertySrv;
struct ITraitManager;
struct ICameraSrv;
struct ISoundScrSrv;
struct IDarkPowerupsSrv;
struct IPGroupSrv;
struct IQuestSrv;

// The standard COM identifier of IUnknown. SameGuid compares all 16 bytes, so a changed digit in
// any field makes a request fail to match.
constexpr GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID IID_IScriptModule = {0xD40000D4, 0x7B54, 0x12A3, {0x83, 0x48, 0x00, 0xAA, 0x00, 0xA8, 0x2B, 0x51}};
constexpr GUID IID_IScript = {0xD00000D0, 0x7B50, 0x129F, {0x83, 0x48, 0x00, 0xAA, 0x00, 0xA8, 0x2B, 0x51}};

// Declared without a definition, so asking for the traits of an interface that has no row below
// fails to compile instead of giving a wrong identifier.
template <class I>
struct ServiceTraits;

// The two calls return differently: QueryService answers the pointer itself, or null, while
// QueryInterface answers a result code and writes the pointer through its out argument.
enum class eObtainedBy { QueryService, QueryInterface };

// The last six bytes are fixed here, so a row gives only the parts that vary. The name is made
// from the type's own token: the row for IQuestSrv gets the text "IQuestSrv".
#define DECLARE_SERVICE(I, how, d1, d2, d3, b0, b1)                                         \
  template <>                                                                               \
  struct ServiceTraits<I> {                                                                 \
    static constexpr GUID iid = {d1, d2, d3, {b0, b1, 0x00, 0xAA, 0x00, 0xA8, 0x2B, 0x51}}; \
    static constexpr const char* name = #I;                                                 \
    static constexpr eObtainedBy obtainedBy = eObtainedBy::how;                             \
  };

// Neighbouring identifiers can be very close: IQuestSrv and IDarkPowerupsSrv differ by one in each
// of their first three parts.
DECLARE_SERVICE(IDebugPrintSrv, QueryService, 0xD70000D7, 0x7B57, 0x12A6, 0x83, 0x48)
DECLARE_SERVICE(ILockSrv, QueryService, 0xFB0000FB, 0x7B7B, 0x12CA, 0x83, 0x48)
DECLARE_SERVICE(IDataSrv, QueryService, 0xA10001A0, 0x7C20, 0x136F, 0x83, 0x48)
DECLARE_SERVICE(ILinkSrv, QueryService, 0xEE0000EE, 0x7B6E, 0x12BD, 0x83, 0x48)
DECLARE_SERVICE(ILinkToolsSrv, QueryService, 0xEF0000EF, 0x7B6F, 0x12BE, 0x83, 0x48)
DECLARE_SERVICE(IObjectSrv, QueryService, 0xDF0000DF, 0x7B5F, 0x12AE, 0x83, 0x48)
DECLARE_SERVICE(IContainSrv, QueryService, 0x7D00017D, 0x7BFD, 0x134C, 0x83, 0x48)
DECLARE_SERVICE(IDoorSrv, QueryService, 0xF60000F6, 0x7B76, 0x12C5, 0x83, 0x48)
DECLARE_SERVICE(IPropertySrv, QueryService, 0xDA0000DA, 0x7B5A, 0x12A9, 0x83, 0x48)
DECLARE_SERVICE(ITraitManager, QueryInterface, 0x8F00008F, 0x7B0F, 0x125E, 0x83, 0x48)
DECLARE_SERVICE(ICameraSrv, QueryService, 0x41000140, 0x7BC0, 0x130F, 0x83, 0x48)
DECLARE_SERVICE(ISoundScrSrv, QueryService, 0xF10000F1, 0x7B71, 0x12C0, 0x83, 0x48)
DECLARE_SERVICE(IDarkPowerupsSrv, QueryService, 0x53000153, 0x7BD3, 0x1322, 0x83, 0x48)
DECLARE_SERVICE(IPGroupSrv, QueryService, 0xF90001F8, 0x7C78, 0x13C7, 0x83, 0x48)
DECLARE_SERVICE(IQuestSrv, QueryService, 0x53000152, 0x7BD2, 0x1321, 0x83, 0x48)

#undef DECLARE_SERVICE
