// The interface identifiers this host offers or asks for.
#ifndef TOLVANE_HOST_IIDS_H
#define TOLVANE_HOST_IIDS_H

#include "com.h"

// Each identifier is defined once in iids.c. Compare them with same_iid, which looks at the bytes:
// the module can pass its own copy of an identifier, and a comparison of addresses would then fail
// although both mean the same interface.
extern const InterfaceId IID_Unknown;
extern const InterfaceId IID_ScriptModule;
extern const InterfaceId IID_Script;
extern const InterfaceId IID_DebugPrintSrv;
extern const InterfaceId IID_LockSrv;
extern const InterfaceId IID_DataSrv;
extern const InterfaceId IID_LinkSrv;
extern const InterfaceId IID_LinkToolsSrv;
extern const InterfaceId IID_ObjectSrv;
extern const InterfaceId IID_PropertySrv;
extern const InterfaceId IID_DoorSrv;
extern const InterfaceId IID_QuestSrv;
extern const InterfaceId IID_ContainSrv;
extern const InterfaceId IID_TraitManager;
extern const InterfaceId IID_CameraSrv;
extern const InterfaceId IID_SoundScrSrv;
extern const InterfaceId IID_DarkPowerupsSrv;
extern const InterfaceId IID_PGroupSrv;

#endif
