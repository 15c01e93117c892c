#pragma once

#include <QLoggingCategory>

// One logging category per layer of the program, so a log can be filtered by where a line
// came from ("pos.http.debug=false" in QT_LOGGING_RULES …). Areas that log a lot have their
// own categories beside these ("pos.data", "pos.payment", "pos.taking_order" …).
Q_DECLARE_LOGGING_CATEGORY(lcFoundation)  // "pos.foundation": utils, extensions, constants
Q_DECLARE_LOGGING_CATEGORY(lcModels)      // "pos.models"
Q_DECLARE_LOGGING_CATEGORY(lcStorage)     // "pos.storage": the preferences store
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)    // "pos.platform": devices, windows, system printers
Q_DECLARE_LOGGING_CATEGORY(lcHttp)        // "pos.http": the store-server and cloud clients
Q_DECLARE_LOGGING_CATEGORY(lcPrinting)    // "pos.printing": receipts and the print queue
Q_DECLARE_LOGGING_CATEGORY(lcPayment)     // "pos.payment_terminals": the card-terminal drivers
Q_DECLARE_LOGGING_CATEGORY(lcServices)    // "pos.services"
Q_DECLARE_LOGGING_CATEGORY(lcProviders)   // "pos.providers": the state holders
Q_DECLARE_LOGGING_CATEGORY(lcUiruntime)   // "pos.ui_runtime": navigator, scaling, themes
Q_DECLARE_LOGGING_CATEGORY(lcUi)          // "pos.ui": the pages of the front ends
