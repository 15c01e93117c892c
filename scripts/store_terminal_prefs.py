#!/usr/bin/env python3
"""Writes the preferences of a new terminal on the local store server (scripts/store-terminal).

The terminal starts signed in to the demo branch, with the server's address, its device id and
the server's event key, and with local printers: a terminal's own printers are set by hand on
its settings page, and a new one has none, so its kitchen tickets and receipts would go nowhere.
Each demo store printer with an address under "printerAddresses" goes to the printer lists its
receipt layout names, as the demo mode does for a new terminal: a sales layout to the sales and
report printers, a kitchen layout to the runner printers, a packer layout to the packer
printers. Those addresses are the ones scripts/fake-printer listens on.

MODE is a stored mode ("pos", "handpos", "kiosk", "tablet_order") or "branded": the branded
tablet, a tablet whose company is set as the branded client's ("sorvelCompanyId"). The hand-held
takes the PAX card terminal of scripts/fake-card-terminal (127.0.0.110), as a person sets it on
its terminal page; the other front ends' card terminals are set on their settings pages.

    store_terminal_prefs.py FOLDER MODE DEVICE KEY_FILE SERVER_HOST [STORE_FILE]
"""

import json
import os
import sys


def printer_setting(data, addresses):
    """The terminal's local printer lists for the demo store's printers."""
    layouts = {v.get("id"): v for v in data.get("virtualReceipts") or []}
    by_id = {}
    for option in addresses:
        if option.get("id") and option.get("ip"):
            by_id[option["id"]] = option
    lists = {"salesPrinters": [], "runnerPrinters": [], "packerPrinters": []}
    for printer in data.get("printers") or []:
        address = by_id.get(printer.get("id"))
        layout = layouts.get(printer.get("virtualReceiptID"))
        if not address or not layout:
            continue
        option = {"id": address["id"], "ip": address["ip"], "height": address.get("height"),
                  "width": address.get("width"), "beep": int(address.get("beep") or 0),
                  "commandSet": address.get("commandSet") or "tspl"}
        for key, target in (("salesReceiptID", "salesPrinters"), ("kitchenReceiptID", "runnerPrinters"),
                            ("packerReceiptID", "packerPrinters")):
            if layout.get(key):
                lists[target].append(option)
    lists["reportPrinters"] = list(lists["salesPrinters"])
    return lists


def relay_printer(data, addresses):
    """The store printer a hand-held's receipts go to through the relay: the first one with an
    address whose receipt layout is a sales receipt."""
    layouts = {v.get("id"): v for v in data.get("virtualReceipts") or []}
    by_id = {a["id"]: a for a in addresses if a.get("id") and a.get("ip")}
    for printer in data.get("printers") or []:
        layout = layouts.get(printer.get("virtualReceiptID")) or {}
        address = by_id.get(printer.get("id"))
        if address and layout.get("salesReceiptID"):
            return {"id": address["id"], "ip": address["ip"], "name": printer.get("name") or address["id"]}
    return None


# The card terminal scripts/fake-card-terminal starts first (a PAX terminal on port 10009).
FAKE_CARD_TERMINAL = "127.0.0.110"


def preferences(store, mode, device, key, host):
    branded = mode == "branded"
    if branded:
        mode = "tablet_order"
    data = store["data"]
    company = data["posDisplaySetting"]["companyId"]
    branch = data["posDisplaySetting"]["branchId"]
    name = "Demo Noodle House"
    local = printer_setting(data, store.get("printerAddresses") or [])
    local["isBOPrinterFormat"] = True
    setting = {"generalSetting": {"general": {"branchName": name}}, "localPrinterSetting": local}
    if mode == "handpos":
        setting["paymentSetting"] = {"terminalType": "pax", "ipAddress": FAKE_CARD_TERMINAL}
    prefs = {
        "posMode": mode,
        "deviceId": device,
        "serverIp": host,
        "enableLocalServer": True,
        "companyId": company,
        "branchId": branch,
        "branch": json.dumps({"id": branch, "companyID": company, "name": name}),
        "storeEventKey": key,
        "posTerminalSetting": json.dumps(setting),
    }
    if mode == "handpos":
        # A hand-held here has no printer of its own: its receipts go through the store server's
        # relay to the store's receipt printer.
        receipt = relay_printer(data, store.get("printerAddresses") or [])
        if receipt:
            prefs.update({"printerType": "ipPrinter", "printerId": receipt["id"], "printerIP": receipt["ip"],
                          "printerName": receipt["name"]})
    if branded:
        prefs["sorvelCompanyId"] = company
    return prefs


def main(argv):
    if len(argv) not in (6, 7):
        sys.stderr.write(__doc__)
        return 2
    folder, mode, device, key_file, host = argv[1:6]
    store_file = argv[6] if len(argv) == 7 else os.path.join(os.path.dirname(__file__), "..", "assets",
                                                             "demo_data", "demo_data.json")
    with open(store_file, encoding="utf-8") as f:
        store = json.load(f)
    with open(key_file, encoding="utf-8") as f:
        key = f.read().strip()
    path = os.path.join(folder, "preferences.json")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(preferences(store, mode, device, key, host), out, indent=2)
    os.chmod(path, 0o600)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
