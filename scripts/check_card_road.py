#!/usr/bin/env python3
"""Checks that every card sale reaches a card terminal on one road.

A sale, an EBT sale, a bar tab's hold, its raise or its capture moves money on the guest's card
(or holds it). Only the card sale's terminal step (PaymentService in src/services/store/payment/payment_service_charge.cpp)
asks a terminal for one; the drivers themselves live under src/services/payment_terminal. The
presentation display's card page, which runs on a device of its own with the terminal its route
data names, asks through its own payment service. Any other source file under src/ that asks a
terminal for a sale is reported.

  check_card_road.py [ROOT]     check the tree at ROOT (default: the checkout)
  check_card_road.py --self-test  show that a planted sale call is caught
"""

import os
import re
import sys
import tempfile

SALE_CALL = re.compile(r'(?:\.\s*(?:payCC|payEBT)\s*\(|PaymentTerminalService\s*::\s*(?:payCC|payEBT|postAuth|auth|incrementalAuth)\s*\(|'
                       r'SecondaryScreen(?:Pax|Dejavoo)Service\s*::\s*pay\s*\()')
DRIVERS = os.path.join("src", "services", "payment_terminal") + os.sep
CARD_SALE = os.path.join("src", "services", "store", "payment", "payment_service_charge.cpp")
ALLOWED = {
    CARD_SALE,
    # The presentation display's payment service and its two drivers.
    os.path.join("src", "services", "secondary_screen_service", "secondary_screen_payment_service.cpp"),
    os.path.join("src", "services", "secondary_screen_service", "secondary_screen_pax_service.cpp"),
    os.path.join("src", "services", "secondary_screen_service", "secondary_screen_dejavoo_service.cpp"),
}


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)


def offenders(root):
    found = []
    src = os.path.join(root, "src")
    for folder, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            if rel.startswith(DRIVERS) or rel in ALLOWED:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = strip_comments(f.read())
            for match in SALE_CALL.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                found.append(f"{rel}:{line}: asks a card terminal for a sale outside the card sale")
    return found


def self_test():
    with tempfile.TemporaryDirectory() as tmp:
        page = os.path.join(tmp, "src", "ui", "page.cpp")
        os.makedirs(os.path.dirname(page))
        with open(page, "w") as f:
            f.write("// api.payCC( in a comment is no call\nauto r = co_await api.payCC(ref, false, 1.0, 0.0);\n"
                    "auto h = co_await PaymentTerminalService::auth(ref, 26.0);\n")
        road = os.path.join(tmp, CARD_SALE)
        os.makedirs(os.path.dirname(road))
        with open(road, "w") as f:
            f.write("auto r = co_await api.payCC(ref, false, 1.0, 0.0);\n")
        found = offenders(tmp)
        page_rel = os.path.join("src", "ui", "page.cpp")
        if found != [page_rel + ":2: asks a card terminal for a sale outside the card sale",
                     page_rel + ":3: asks a card terminal for a sale outside the card sale"]:
            print("self-test failed:", found)
            return 1
    print("self-test: the planted sale and hold calls were caught, the card sale's own was not")
    return 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = offenders(root)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
