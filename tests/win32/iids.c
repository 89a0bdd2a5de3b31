/*
 * Defines the identifiers by which host and module agree on an interface. Except for IID_Unknown
 * they share their last eight bytes, so only the three leading fields tell them apart.
 */
#include "iids.h"

// Every identifier of this family ends in the same eight bytes.
#define FAMILY \
  { 0x83, 0x48, 0x00, 0xAA, 0x00, 0xA8, 0x2B, 0x51 }

// This is COM's standard identifier for IUnknown, which is why it does not end in FAMILY.
const InterfaceId IID_Unknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const InterfaceId IID_ScriptModule = {0xD40000D4, 0x7B54, 0x12A3, FAMILY};
const InterfaceId IID_Script = {0xD00000D0, 0x7B50, 0x129F, FAMILY};
const InterfaceId IID_DebugPrintSrv = {0xD70000D7, 0x7B57, 0x12A6, FAMILY};
const InterfaceId IID_LockSrv = {0xFB0000FB, 0x7B7B, 0x12CA, FAMILY};
const InterfaceId IID_DataSrv = {0xA10001A0, 0x7C20, 0x136F, FAMILY};
const InterfaceId IID_LinkSrv = {0xEE0000EE, 0x7B6E, 0x12BD, FAMILY};
const InterfaceId IID_LinkToolsSrv = {0xEF0000EF, 0x7B6F, 0x12BE, FAMILY};
const InterfaceId IID_ObjectSrv = {0xDF0000DF, 0x7B5F, 0x12AE, FAMILY};
const InterfaceId IID_PropertySrv = {0xDA0000DA, 0x7B5A, 0x12A9, FAMILY};
const InterfaceId IID_DoorSrv = {0xF60000F6, 0x7B76, 0x12C5, FAMILY};
// The leading fields are integers, so on x86 0x53000152 lies in memory as 52 01 00 53.
const InterfaceId IID_QuestSrv = {0x53000152, 0x7BD2, 0x1321, FAMILY};
const InterfaceId IID_ContainSrv = {0x7D00017D, 0x7BFD, 0x134C, FAMILY};
const InterfaceId IID_TraitManager = {0x8F00008F, 0x7B0F, 0x125E, FAMILY};
const InterfaceId IID_CameraSrv = {0x41000140, 0x7BC0, 0x130F, FAMILY};
const InterfaceId IID_SoundScrSrv = {0xF10000F1, 0x7B71, 0x12C0, FAMILY};
// Each leading field is just one above that of IID_QuestSrv, so a single wrong digit would name
// the other service.
const InterfaceId IID_DarkPowerupsSrv = {0x53000153, 0x7BD3, 0x1322, FAMILY};
const InterfaceId IID_PGroupSrv = {0xF90001F8, 0x7C78, 0x13C7, FAMILY};
