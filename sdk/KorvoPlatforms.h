#pragma once
// Every platform interface of the SDK with its editor and Android implementations.

#include "sdk/analytics/IAnaly.h"
#include "sdk/log/ILog.h"
#include "sdk/payment/IPayment.h"
#include "sdk/push/IAdMediation.h"
#include "sdk/push/IPush.h"
#include "sdk/user/IUser.h"
