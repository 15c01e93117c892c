#include "utils/log_categories.h"

Q_LOGGING_CATEGORY(lcFoundation, "pos.foundation")
Q_LOGGING_CATEGORY(lcModels, "pos.models")
Q_LOGGING_CATEGORY(lcStorage, "pos.storage")
Q_LOGGING_CATEGORY(lcPlatform, "pos.platform")
Q_LOGGING_CATEGORY(lcHttp, "pos.http")
Q_LOGGING_CATEGORY(lcPrinting, "pos.printing")
Q_LOGGING_CATEGORY(lcPayment, "pos.payment_terminals")
Q_LOGGING_CATEGORY(lcServices, "pos.services")
Q_LOGGING_CATEGORY(lcProviders, "pos.providers")
Q_LOGGING_CATEGORY(lcUiruntime, "pos.ui_runtime")
Q_LOGGING_CATEGORY(lcUi, "pos.ui")
