#!/usr/bin/env python3
"""Writes the demo store payload, assets/demo_data/demo_data.json.

The demo store is a made-up noodle house with a full menu, staff who can walk an order from
creation to close-out, printers, tenders and a floor plan. The payload sits under "data", in the
shape "/api/data" returns. "printerAddresses" lists a loopback address per store printer, in the
shape of the terminal's shared-printer options, for running the demo against local fake printers.

The items and categories name their pictures (drawn by scripts/make_demo_pictures.py) by their
paths in the pictures folder, "pictures/items/1001.png".

The output is deterministic: run it again after changing this script and commit both.
    scripts/make_demo_data.py [output path]
"""

import json
import os
import sys

# Must match the demo sign-in (src/models/store/data/demo_store.h).
COMPANY_ID = "d3a0c0de5e1f4b7a9c2e8f6b1a4d7c90"
BRANCH_ID = "d3a0b4a9c7e14f28b5d6a3e9c2f18b47"
BRANCH_NAME = "Demo Noodle House"
COMPANY_NAME = "Demo Restaurant Group"

EN, ZH = 1, 2  # language ids: English and the branch's second language (simplified Chinese)
SALES_TAX_ID = 1

# Order type ids: 1 delivery, 2 pickup, 3 to go, 4 bar, 5 stay, 6 sale.
ORDER_TYPES = [(1, "delivery", "#F29D38"), (2, "pickup", "#5B8DEF"), (3, "to go", "#6CBEBF"),
               (4, "bar", "#A066D3"), (5, "stay", "#4CAF50"), (6, "sale", "#9E9E9E")]
ALL_ORDER_TYPE_IDS = [t[0] for t in ORDER_TYPES]

# Payment type ids: 1 cash, 2 voucher, 3 credit, 4 certificate, 5 gift card, 6 coupon,
# 7 house comp, 8 third party, 9 membership, 10 house account, 11 citcon, 12 EBT.
ENABLED_PAYMENT_TYPES = [1, 3, 4, 5, 6, 7, 8, 10]
TENDER_BUTTONS = [("Cash", 1, "e900"), ("Credit Card", 3, "e901"), ("Gift Card", 5, "e902"),
                  ("Certificate", 4, "e903"), ("House Account", 10, "e904"), ("Coupon", 6, "e905"),
                  ("House Comp", 7, "e906"), ("Third Party", 8, "e907")]


class Ids:
    """Running ids for the name records."""

    def __init__(self, start):
        self._next = start

    def take(self):
        value = self._next
        self._next += 1
        return value


name_ids = Ids(50001)


def names(owner_key, owner_id, english, chinese, name_key="localName", short=None):
    """An English and a Chinese name record."""
    out = []
    for language, text in ((EN, english), (ZH, chinese)):
        entry = {"id": name_ids.take(), owner_key: owner_id, "languageID": language, name_key: text}
        if language == EN and short:
            entry["shortName"] = short
        entry["orderIndex"] = language
        out.append(entry)
    return out


def owned(record):
    """Adds the company and branch ids under the keys most store records use."""
    record.setdefault("companyID", COMPANY_ID)
    record.setdefault("branchID", BRANCH_ID)
    return record


# --- catalogue --------------------------------------------------------------------------------

SALES_CATEGORIES = [(1, "Food"), (2, "Beverage"), (3, "Alcohol"), (4, "Combo")]

# id, English, Chinese, colour, sales category
CATEGORIES = [
    (101, "Appetizers", "前菜", "#E57373", 1),
    (102, "Soups", "汤类", "#FFB74D", 1),
    (103, "Noodles", "面食", "#FFD54F", 1),
    (104, "Rice Dishes", "饭类", "#AED581", 1),
    (105, "Dim Sum", "点心", "#4DB6AC", 1),
    (106, "Vegetables", "蔬菜", "#81C784", 1),
    (107, "Desserts", "甜品", "#F06292", 1),
    (108, "Drinks", "饮品", "#64B5F6", 2),
    (109, "Beer & Wine", "啤酒和葡萄酒", "#9575CD", 3),
    (110, "Combos", "套餐", "#A1887F", 4),
    (111, "Misc", "其他", "#90A4AE", 1),
]

# Variant groups: id, English, Chinese, variants (id, English, Chinese)
VARIANT_GROUPS = [
    (301, "Size", "份量", [(3001, "Small", "小份"), (3002, "Large", "大份")]),
    (302, "Drink Size", "杯型", [(3011, "Regular", "中杯"), (3012, "Large", "大杯")]),
    (303, "Pour", "规格", [(3021, "Glass", "杯"), (3022, "Bottle", "瓶")]),
]

# Modifier groups: id, English, Chinese, type ("0" one choice, "1" several, "2" special
# requests), min, max, options (id, English, Chinese, price, default)
MODIFIER_GROUPS = [
    (201, "Spice Level", "辣度", "0", 1, 1, [
        (2001, "No Spice", "不辣", 0.0, False), (2002, "Mild", "微辣", 0.0, True),
        (2003, "Medium", "中辣", 0.0, False), (2004, "Hot", "特辣", 0.0, False)]),
    (202, "Noodle Choice", "面条选择", "0", 1, 1, [
        (2011, "Hand-Pulled Noodles", "手工拉面", 0.0, True), (2012, "Thin Noodles", "细面", 0.0, False),
        (2013, "Rice Noodles", "米粉", 0.5, False), (2014, "Udon", "乌冬面", 1.0, False)]),
    (203, "Add-ons", "加料", "1", 0, 3, [
        (2021, "Extra Beef", "加牛肉", 3.0, False), (2022, "Fried Egg", "煎蛋", 1.5, False),
        (2023, "Bok Choy", "小白菜", 1.0, False), (2024, "Fried Tofu", "炸豆腐", 1.5, False),
        (2025, "Extra Noodles", "加面", 2.0, False)]),
    (204, "Protein", "肉类选择", "0", 1, 1, [
        (2031, "Chicken", "鸡肉", 0.0, True), (2032, "Beef", "牛肉", 2.0, False),
        (2033, "Shrimp", "虾仁", 3.0, False), (2034, "Tofu", "豆腐", 0.0, False)]),
    (205, "Milk Tea Options", "奶茶选项", "1", 0, 2, [
        (2041, "Boba", "珍珠", 0.75, False), (2042, "Grass Jelly", "仙草", 0.75, False),
        (2043, "Less Sugar", "少糖", 0.0, False), (2044, "No Ice", "去冰", 0.0, False)]),
    (206, "Dumpling Style", "做法", "0", 1, 1, [
        (2051, "Steamed", "蒸", 0.0, True), (2052, "Pan-Fried", "煎", 1.0, False)]),
    (207, "Dipping Sauce", "蘸酱", "1", 0, 2, [
        (2061, "Chili Oil", "辣椒油", 0.0, False), (2062, "Black Vinegar", "香醋", 0.0, False),
        (2063, "Sweet Chili", "甜辣酱", 0.5, False)]),
    (208, "Special Requests", "特殊要求", "2", 0, 0, [
        (2071, "Cilantro", "香菜", 0.0, False), (2072, "Scallions", "葱", 0.0, False),
        (2073, "Oil", "油", 0.0, False), (2074, "Salt", "盐", 0.0, False),
        (2075, "MSG", "味精", 0.0, False), (2076, "Sauce", "酱汁", 0.0, False)]),
]

# Items: id, category, English, Chinese, price, variant group or None, variant prices,
# modifier groups, printer ids
K, B, R = "demo-kitchen", "demo-bar", "demo-receipt"
SIZE, DRINK, POUR = 301, 302, 303
ITEMS = [
    # Appetizers
    (1001, 101, "Spring Rolls (4)", "春卷（4个）", 6.95, None, None, [207], [K]),
    (1002, 101, "Pork Potstickers (6)", "猪肉锅贴（6个）", 8.50, None, None, [206, 207], [K]),
    (1003, 101, "Scallion Pancake", "葱油饼", 7.25, None, None, [207], [K]),
    (1004, 101, "Cucumber Salad", "拍黄瓜", 6.50, None, None, [201], [K]),
    (1005, 101, "Salt & Pepper Wings", "椒盐鸡翅", 11.95, None, None, [201], [K]),
    (1006, 101, "Edamame", "毛豆", 5.50, None, None, [], [K]),
    (1007, 101, "Crab Rangoon (6)", "蟹角（6个）", 8.95, None, None, [207], [K]),
    # Soups
    (1011, 102, "Hot & Sour Soup", "酸辣汤", 5.95, SIZE, {3001: 5.95, 3002: 9.95}, [201], [K]),
    (1012, 102, "Wonton Soup", "云吞汤", 6.50, SIZE, {3001: 6.50, 3002: 10.50}, [], [K]),
    (1013, 102, "Egg Drop Soup", "蛋花汤", 4.95, SIZE, {3001: 4.95, 3002: 8.50}, [], [K]),
    (1014, 102, "Tomato Egg Soup", "番茄蛋汤", 5.50, SIZE, {3001: 5.50, 3002: 9.25}, [], [K]),
    # Noodles
    (1021, 103, "Beef Noodle Soup", "红烧牛肉面", 15.95, SIZE, {3001: 13.95, 3002: 15.95}, [202, 201, 203], [K]),
    (1022, 103, "Dan Dan Noodles", "担担面", 13.50, None, None, [202, 201, 203], [K]),
    (1023, 103, "Beef Chow Fun", "干炒牛河", 15.50, None, None, [201, 203], [K]),
    (1024, 103, "Chicken Lo Mein", "鸡肉捞面", 13.95, None, None, [204, 203], [K]),
    (1025, 103, "Zha Jiang Mian", "炸酱面", 13.25, None, None, [202, 203], [K]),
    (1026, 103, "Shrimp Pad Thai", "泰式炒河粉", 15.95, None, None, [201, 203], [K]),
    (1027, 103, "Cold Sesame Noodles", "麻酱凉面", 11.50, None, None, [201], [K]),
    (1028, 103, "Wonton Noodle Soup", "云吞面", 14.25, None, None, [202, 203], [K]),
    (1029, 103, "Singapore Rice Noodles", "星洲炒米粉", 14.50, None, None, [201, 203], [K]),
    (1030, 103, "Vegetable Udon", "蔬菜乌冬面", 12.95, None, None, [203], [K]),
    # Rice dishes
    (1041, 104, "Kung Pao Chicken", "宫保鸡丁", 15.95, None, None, [201], [K]),
    (1042, 104, "General Tso's Chicken", "左宗棠鸡", 15.95, None, None, [201], [K]),
    (1043, 104, "Mapo Tofu", "麻婆豆腐", 13.50, None, None, [201], [K]),
    (1044, 104, "Beef with Broccoli", "西兰花牛肉", 16.50, None, None, [], [K]),
    (1045, 104, "Sweet & Sour Pork", "咕噜肉", 15.50, None, None, [], [K]),
    (1046, 104, "Yangzhou Fried Rice", "扬州炒饭", 13.95, SIZE, {3001: 10.95, 3002: 13.95}, [204], [K]),
    (1047, 104, "Twice-Cooked Pork", "回锅肉", 16.25, None, None, [201], [K]),
    (1048, 104, "Orange Beef", "陈皮牛肉", 17.50, None, None, [201], [K]),
    (1049, 104, "Steamed White Rice", "白米饭", 2.50, None, None, [], [K]),
    (1050, 104, "Cantonese BBQ Pork Rice", "叉烧饭", 14.95, None, None, [], [K]),
    # Dim sum
    (1061, 105, "Har Gow (4)", "虾饺（4个）", 7.95, None, None, [], [K]),
    (1062, 105, "Siu Mai (4)", "烧卖（4个）", 7.50, None, None, [], [K]),
    (1063, 105, "Soup Dumplings (6)", "小笼包（6个）", 10.95, None, None, [207], [K]),
    (1064, 105, "BBQ Pork Buns (3)", "叉烧包（3个）", 7.25, None, None, [], [K]),
    (1065, 105, "Turnip Cake", "萝卜糕", 6.95, None, None, [206], [K]),
    (1066, 105, "Chicken Feet", "凤爪", 6.95, None, None, [], [K]),
    # Vegetables
    (1071, 106, "Sauteed Bok Choy", "清炒小白菜", 11.50, None, None, [208], [K]),
    (1072, 106, "Dry-Fried Green Beans", "干煸四季豆", 12.50, None, None, [201], [K]),
    (1073, 106, "Garlic Pea Shoots", "蒜蓉豆苗", 13.95, None, None, [], [K]),
    (1074, 106, "Eggplant in Garlic Sauce", "鱼香茄子", 12.95, None, None, [201], [K]),
    (1075, 106, "Buddha's Delight", "罗汉斋", 12.50, None, None, [], [K]),
    # Desserts
    (1081, 107, "Mango Pudding", "芒果布丁", 5.95, None, None, [], [K]),
    (1082, 107, "Sesame Balls (3)", "芝麻球（3个）", 5.50, None, None, [], [K]),
    (1083, 107, "Egg Tarts (2)", "蛋挞（2个）", 5.25, None, None, [], [K]),
    (1084, 107, "Red Bean Soup", "红豆沙", 4.95, None, None, [], [K]),
    (1085, 107, "Fried Ice Cream", "炸冰淇淋", 6.95, None, None, [], [K]),
    # Drinks
    (1091, 108, "Jasmine Tea (Pot)", "茉莉花茶（壶）", 3.50, None, None, [], [B]),
    (1092, 108, "Milk Tea", "奶茶", 4.95, DRINK, {3011: 4.95, 3012: 5.95}, [205], [B]),
    (1093, 108, "Lemon Iced Tea", "冻柠茶", 4.50, DRINK, {3011: 4.50, 3012: 5.50}, [205], [B]),
    (1094, 108, "Soy Milk", "豆浆", 3.95, DRINK, {3011: 3.95, 3012: 4.75}, [], [B]),
    (1095, 108, "Fresh Orange Juice", "鲜榨橙汁", 5.50, None, None, [], [B]),
    (1096, 108, "Soda", "汽水", 2.75, None, None, [], [B]),
    (1097, 108, "Sparkling Water", "气泡水", 3.25, None, None, [], [B]),
    (1098, 108, "Hong Kong Coffee", "港式咖啡", 4.25, DRINK, {3011: 4.25, 3012: 5.25}, [205], [B]),
    # Beer & wine
    (1101, 109, "Draft Lager", "生啤", 6.50, None, None, [], [B]),
    (1102, 109, "House IPA", "精酿印度淡色艾尔", 7.50, None, None, [], [B]),
    (1103, 109, "Plum Wine", "梅酒", 9.00, POUR, {3021: 9.00, 3022: 34.00}, [], [B]),
    (1104, 109, "House Red", "红葡萄酒", 10.00, POUR, {3021: 10.00, 3022: 38.00}, [], [B]),
    (1105, 109, "House White", "白葡萄酒", 10.00, POUR, {3021: 10.00, 3022: 38.00}, [], [B]),
    (1106, 109, "Sake (Warm)", "热清酒", 8.50, None, None, [], [B]),
    (1107, 109, "Lychee Martini", "荔枝马天尼", 12.00, None, None, [], [B]),
    # Misc
    (1121, 111, "Open Food", "自定义菜品", 0.0, None, None, [], [K]),
    (1122, 111, "Chili Oil To Go", "外带辣椒油", 1.00, None, None, [], [K]),
    (1123, 111, "Extra Container", "外带盒", 0.50, None, None, [], [K]),
]
OPEN_ITEMS = {1121}

# Combos: id, English, Chinese, price, sections (id, English, Chinese, min, max, choices of
# (item id, up-charge, default[, up-charge per variant of the item]))
COMBOS = [
    (1111, "Lunch Combo", "午市套餐", 14.95, [
        ("cs-1111-main", "Main", "主食", 1, 1,
         [(1024, 0.0, True), (1041, 0.0, False), (1042, 0.0, False), (1043, 0.0, False), (1021, 2.0, False)]),
        ("cs-1111-side", "Side", "小食", 1, 1, [(1001, 0.0, True), (1006, 0.0, False), (1011, 0.0, False)]),
        ("cs-1111-drink", "Drink", "饮品", 0, 1, [(1096, 0.0, False), (1091, 0.0, False), (1092, 1.0, False, {3011: 0.0, 3012: 1.0})]),
    ]),
    (1112, "Family Feast for Two", "双人套餐", 42.00, [
        ("cs-1112-starter", "Starters", "前菜", 2, 2,
         [(1001, 0.0, False), (1002, 0.0, False), (1003, 0.0, False), (1063, 2.0, False)]),
        ("cs-1112-main", "Mains", "主菜", 2, 2,
         [(1041, 0.0, False), (1044, 0.0, False), (1043, 0.0, False), (1023, 0.0, False), (1048, 1.5, False)]),
        ("cs-1112-rice", "Rice", "米饭", 1, 1, [(1049, 0.0, True), (1046, 3.0, False)]),
    ]),
]


def variant_groups():
    out = []
    for gid, en, zh, variants in VARIANT_GROUPS:
        variant_list = []
        for index, (vid, ven, vzh) in enumerate(variants):
            variant_list.append({"id": vid, "branchId": BRANCH_ID, "variantGroupID": gid, "isEnabled": True,
                                 "companyID": COMPANY_ID, "isDeleted": False, "orderIndex": index,
                                 "nameList": names("variantID", vid, ven, vzh, name_key="fullName")})
        out.append({"id": gid, "branchId": BRANCH_ID, "companyID": COMPANY_ID, "isDeleted": False,
                    "isActive": True, "orderIndex": gid - 300, "variantList": variant_list,
                    "nameList": names("variantGroupID", gid, en, zh, name_key="fullName")})
    return out


def modifier_groups():
    out = []
    for gid, en, zh, kind, low, high, options in MODIFIER_GROUPS:
        items = []
        for index, (oid, oen, ozh, price, default) in enumerate(options):
            items.append({"id": oid, "branchId": BRANCH_ID, "modifierGroupID": gid, "price": price,
                          "isMandatory": False, "isDefault": default, "isSelfOrder": True, "enabled": True,
                          "isDeleted": False, "orderIndex": index,
                          "nameList": names("modifierItemID", oid, oen, ozh)})
        out.append({"id": gid, "branchId": BRANCH_ID, "companyID": COMPANY_ID, "minSelections": low,
                    "maxSelections": high, "color": "#6CBEBF", "isDisplayAmt": True,
                    "allowSameOption": kind == "1", "isSelfOrder": True, "isDeleted": False, "isActive": True,
                    "orderIndex": gid - 200, "type": kind, "nameList": names("modifierGroupID", gid, en, zh),
                    "modifierItems": items})
    return out


# --- pictures ---------------------------------------------------------------------------------
# Each item and category has a picture drawn by scripts/make_demo_pictures.py, named by its path
# in the pictures folder: the local store server puts its own address in front of it, the demo
# mode reads it from the packaged assets.

PICTURE_ID_BASE = 80000


def picture_items():
    """The items that have a picture, with their category: every menu item and combo."""
    return [(row[0], row[1]) for row in ITEMS] + [(combo[0], 110) for combo in COMBOS]


def item_picture_id(item_id):
    return PICTURE_ID_BASE + item_id


def images():
    return [{"id": item_picture_id(item_id), "imageUrl": "pictures/items/%d.png" % item_id,
             "imageName": "%d.png" % item_id, "oriImageName": "%d.png" % item_id, "companyID": COMPANY_ID,
             "type": 1}
            for item_id, _category in picture_items()]


def short_name(english):
    letters = [w[0] for w in english.replace("&", " ").replace("(", " ").split() if w[0].isalpha()]
    return "".join(letters[:3]).upper()


def menu_item(item_id, category, en, zh, price, variant_group, variant_prices, groups, printers,
              index, combo_sections=None):
    prices = []
    if variant_group:
        for position, (vid, vprice) in enumerate(variant_prices.items()):
            prices.append({"menuItemID": item_id, "variantIds": str(vid), "price": vprice,
                           "isDefault": position == len(variant_prices) - 1})
    else:
        prices.append({"menuItemID": item_id, "price": price, "isDefault": True})
    sales_category = next(c[4] for c in CATEGORIES if c[0] == category)
    return owned({
        "id": item_id,
        "description": en,
        "onlineVisible": True,
        "localVisible": True,
        "isOpenItem": item_id in OPEN_ITEMS,
        "orderIndex": index,
        "menuCategoryID": category,
        "salesCategoryID": sales_category,
        "colorCode": next(c[3] for c in CATEGORIES if c[0] == category),
        "defaultPrice": price,
        "isMultiPrice": bool(variant_group),
        "imageID": item_picture_id(item_id),
        "active": True,
        "isDeleted": False,
        "isForSelfOrder": item_id not in OPEN_ITEMS,
        "isSoldOut": False,
        "nameList": names("menuItemID", item_id, en, zh, short=short_name(en)),
        "modifierGroups": [{"menuItemID": item_id, "modifierGroupID": g, "orderIndex": n}
                           for n, g in enumerate(groups)],
        "printers": [{"menuItemID": item_id, "printerID": p} for p in printers],
        "variantGroups": ([{"menuItemID": item_id, "variantGroupID": variant_group, "orderIndex": 0}]
                          if variant_group else []),
        "priceList": prices,
        "taxes": [{"menuItemId": item_id, "taxId": SALES_TAX_ID}],
        "comboSections": combo_sections or [],
        "type": 2 if combo_sections else 1,
    })


def combo_sections(item_id, sections):
    out = []
    for index, (sid, en, _zh, low, high, choices) in enumerate(sections):
        out.append({"id": sid, "menuItemId": item_id, "sectionName": en, "sectionDescription": en,
                    "minSelections": low, "maxSelections": high, "allowSameOption": False, "orderIndex": index,
                    "items": [{"sectionId": sid, "menuItemId": choice[0], "price": choice[1],
                               "prices": [{"menuItemId": choice[0], "sectionId": sid, "variantName": None,
                                           "variantId": vid, "price": vprice, "orderIndex": v, "enabled": True}
                                          for v, (vid, vprice) in enumerate((choice[3:] or [{}])[0].items())],
                               "orderIndex": n, "isDefault": choice[2]}
                              for n, choice in enumerate(choices)]})
    return out


def menu_items():
    out = []
    for index, row in enumerate(ITEMS):
        out.append(menu_item(*row, index=index))
    for index, (cid, en, zh, price, sections) in enumerate(COMBOS):
        out.append(menu_item(cid, 110, en, zh, price, None, None, [208], [K], index=len(ITEMS) + index,
                             combo_sections=combo_sections(cid, sections)))
    return out


def placed_item(menu_id, category, item_id, price, variant_prices, index):
    prices = []
    for vid, vprice in (variant_prices or {}).items():
        prices.append({"menuId": menu_id, "menuCategoryId": category, "menuItemId": item_id, "variantId": vid,
                       "price": vprice, "isDefault": vid == list(variant_prices)[-1], "isActived": True,
                       "enabled": True})
    return {"menuId": menu_id, "menuItemId": item_id, "orderIndex": index, "menuCategoryId": category,
            "tags": [], "defaultPrice": price, "multiPrice": bool(variant_prices), "membershipPrices": [],
            "prices": prices}


def catalogue_rows():
    rows = {row[0]: (row[1], row[4], row[6]) for row in ITEMS}
    for cid, _en, _zh, price, _sections in COMBOS:
        rows[cid] = (110, price, None)
    return rows


def menu(menu_id, en, zh, color, categories, index, self_order=True):
    rows = catalogue_rows()
    placed = []
    for position, category in enumerate(categories):
        entries = [placed_item(menu_id, category, item_id, price, variants, n)
                   for n, (item_id, (cat, price, variants)) in enumerate(
                       (i, r) for i, r in rows.items() if r[0] == category)]
        placed.append({"menuID": menu_id, "menuCategoryID": category, "orderIndex": position, "items": entries})
    return owned({"id": menu_id, "onlineVisible": True, "localVisible": True, "active": True, "isDeleted": False,
                  "isForSelfOrder": self_order, "orderIndex": index, "colorCode": color,
                  "isUsingSchedule": False, "is3LevelMenu": False,
                  "nameList": names("menuID", menu_id, en, zh), "schedules": [], "menuCategories": placed,
                  "menuItems": []})


def menus():
    every = [c[0] for c in CATEGORIES]
    return [
        menu(1, "All Day", "全天菜单", "#6CBEBF", every, 0),
        menu(2, "Lunch", "午市", "#FFB74D", [110, 103, 104, 102, 108], 1),
        menu(3, "Bar", "酒吧", "#9575CD", [109, 108, 101, 105], 2, self_order=False),
    ]


def menu_categories():
    return [owned({"id": cid, "salesCategoryID": sales, "colorCode": color, "active": True,
                   "isUsingSchedule": False, "onlineVisible": True, "localVisible": True, "isNoPrinter": False,
                   "isFeature": cid == 103, "isDeleted": False, "orderIndex": n, "isForSelfOrder": cid != 111,
                   "showOnSalesReceipt": True, "imageUrl": "pictures/categories/%d.png" % cid,
                   "nameList": names("menuCategoryID", cid, en, zh)})
            for n, (cid, en, zh, color, sales) in enumerate(CATEGORIES)]


def special_request_prefixes():
    prefixes = [(1, "NO", "No", "不要"), (2, "ADD", "Add", "加"), (3, "LESS", "Less", "少"),
                (4, "EXTRA", "Extra", "多"), (5, "SIDE", "On the Side", "另放")]
    return [owned({"id": pid, "type": code, "enabled": True, "orderIndex": pid,
                   "nameList": names("specialRequestPrefixID", pid, en, zh)})
            for pid, code, en, zh in prefixes]


# --- staff ------------------------------------------------------------------------------------

STAFF_TYPE_FLAGS = [
    "takeOrder", "openDrawer", "giftCardSell", "certificateSell", "payout", "voidOrders", "tipAdjust",
    "tipAdjustBatchClose", "customerInfo", "accessSummary", "discountEmployee", "rewardReload", "rewardRedeem",
    "priceOverride", "priceOverrideMarkup", "reopenOrders", "closeOut", "closeOutHistory", "discountAll",
    "tipAdjustRefund", "terminalSetting", "viewTransactions", "viewAllTransactions", "voidTransactions",
    "floorPlanEdit", "changeServer", "taxExempt", "houseComp", "approveOT", "surcharge", "modifyPayout",
    "acceptCash", "removeLocks", "isForSelfOrderUser", "creditCardOnly", "voidSide", "deleteItem", "splitOrder",
    "changeGuestNumber", "switchTable", "comp", "combineOrder", "accessPaymentPage", "allowDoPayment",
    "transferItem", "shareTable", "reprint", "priceReduction", "qtyReduction", "createHouseAccount",
    "editHouseAccountCreditLimit", "editHouseAccountBillingDate", "editHouseAccountNumber",
    "enableExistingHouseAccount", "disableHouseAccount", "changeItemInfo", "printUnsentReceipt", "barTab",
]
SERVER_FLAGS = {"takeOrder", "customerInfo", "tipAdjust", "discountEmployee", "deleteItem", "splitOrder",
                "changeGuestNumber", "switchTable", "combineOrder", "accessPaymentPage", "allowDoPayment",
                "acceptCash", "transferItem", "shareTable", "reprint", "qtyReduction", "printUnsentReceipt",
                "barTab", "surcharge", "voidSide"}
CASHIER_FLAGS = {"takeOrder", "openDrawer", "giftCardSell", "certificateSell", "payout", "tipAdjust",
                 "customerInfo", "accessSummary", "discountEmployee", "acceptCash", "accessPaymentPage",
                 "allowDoPayment", "reprint", "viewTransactions", "deleteItem", "qtyReduction", "splitOrder",
                 "printUnsentReceipt", "rewardReload", "rewardRedeem"}
NOT_FOR_MANAGER = {"isForSelfOrderUser", "creditCardOnly"}
# The member the kiosk and the guest tablets take their orders as: orders and payments only.
SELF_ORDER_FLAGS = {"takeOrder", "isForSelfOrderUser", "accessPaymentPage", "allowDoPayment", "acceptCash",
                    "deleteItem", "qtyReduction"}

# id, name, colour, flags, orders page access (1 own orders, 2 all), employee discount, payment types
STAFF_TYPES = [
    (11, "Manager", "#E57373", set(STAFF_TYPE_FLAGS) - NOT_FOR_MANAGER, 2, 20.0, ENABLED_PAYMENT_TYPES),
    (12, "Server", "#64B5F6", SERVER_FLAGS, 1, 10.0, [1, 3, 5]),
    (13, "Cashier", "#81C784", CASHIER_FLAGS, 2, 10.0, [1, 3, 4, 5, 6, 8, 10]),
    (14, "Self order", "#A1887F", SELF_ORDER_FLAGS, 1, 0.0, [1, 3]),
]

# id, nick name, first, last, passcode, staff type, needs an open shift
STAFF = [
    (21, "Manager", "Morgan", "Lee", "1234", 11, False),
    (22, "Sam", "Sam", "Rivera", "2345", 12, False),
    (23, "Casey", "Casey", "Chen", "3456", 13, False),
    (24, "Jordan", "Jordan", "Park", "4567", 12, False),
    (25, "Self order", "Self", "Order", "8642", 14, False),
]


def staff_type(tid, name, color, flags, orders_page, discount, payment_types):
    record = {"id": tid, "companyID": COMPANY_ID, "name": name, "employeeDiscount": discount, "colorCode": color,
              "description": name, "isDeleted": False, "timeInterval": 0}
    for flag in STAFF_TYPE_FLAGS:
        record[flag] = flag in flags
        if flag == "changeGuestNumber":
            record["accessOrdersPage"] = orders_page
    record["paymentPermissions"] = [{"staffTypeId": tid, "paymentTypeId": p} for p in payment_types]
    record["closeOutAccessOption"] = "all"
    return record


def staff_types():
    return [staff_type(*row) for row in STAFF_TYPES]


def staffs():
    types = {row[0]: staff_type(*row) for row in STAFF_TYPES}
    return [owned({"id": sid, "nickName": nick, "firstName": first, "lastName": last, "posPin": pin,
                   "isUsingFingerprint": False, "active": True, "isDeleted": False, "isNeedClockIn": needs_shift,
                   "isSuperUser": tid == 11, "isSelfOrderUser": tid == 14,
                   "permissionsList": [{"staffId": sid, "staffTypeID": tid, "staffType": types[tid]}]})
            for sid, nick, first, last, pin, tid, needs_shift in STAFF]


# --- settings ---------------------------------------------------------------------------------

def display_setting():
    return {"branchId": BRANCH_ID, "companyId": COMPANY_ID, "displayFontSize": 16.0, "groupSameProduct": True,
            "id": 1, "orderBySeat": True, "skipTablePin": False, "editFloorPlan": True, "delaySend": False,
            "customerDisplayType": 1, "dineIn": True, "stay": True, "toGo": True, "noSale": True,
            "clockIn": True, "pickUp": True, "delivery": True, "driveThru": False, "bar": True,
            "creditCardTypes": True, "amex": True, "discover": True, "mastercard": True, "visa": True,
            "wechat": False, "venmo": False, "alipay": False, "googlePay": True, "applePay": True,
            "showItemPrice": True, "showItemImage": False,
            "orderDetailDisplayFormats": display_formats(), "branchIds": [BRANCH_ID], "secondLanguage": "zh-Hans",
            "displayDiscount": True}


# The orders overview's tile lines, by format id: 1 order number, 6 time, 7 server, 2 customer
# name, 4 phone, 5 address, 3 total, 9 origin platform. An order type without entries shows a
# tile with an empty body, so every type gets the lines that matter for it.
DISPLAY_FORMATS = {1: [1, 6, 2, 4, 5, 3, 9], 2: [1, 6, 2, 4, 3, 9], 3: [1, 6, 7, 2, 3], 4: [1, 6, 7, 3],
                   5: [1, 6, 7, 3], 6: [1, 6, 7, 3]}


def display_formats():
    return [{"orderDetailDisplayFormatId": f, "posDisplaySettingId": 1, "orderTypeId": t}
            for t in ALL_ORDER_TYPE_IDS for f in DISPLAY_FORMATS[t]]


def other_setting():
    return {"id": 1, "branchId": BRANCH_ID, "companyId": COMPANY_ID, "allowPayout": True, "autoLogout": 0,
            "resetOrderNum": True, "themeColor": "#6CBEBF", "timeClock": 1,
            "languages": [{"posOtherSettingId": 1, "languageId": EN}, {"posOtherSettingId": 1, "languageId": ZH}],
            "branchIds": [BRANCH_ID], "autoCleanTable": False, "creditCardDeviceBatchCloseSetting": "follow"}


# Home tiles: type id (1 clock in, 2 delivery, 3 dine in, 4 no sale, 5 pickup, 6 stay, 7 to go,
# 8 online order, 9 start order, 10 bar), column, row, colour
HOME_TILES = [(7, 0, 0, "#6CBEBF"), (3, 1, 0, "#4CAF50"), (10, 2, 0, "#A066D3"), (5, 0, 1, "#5B8DEF"),
              (2, 1, 1, "#F29D38"), (6, 2, 1, "#81C784"), (9, 0, 2, "#FFB74D"), (1, 1, 2, "#90A4AE"),
              (4, 2, 2, "#E57373")]


def home_settings():
    return [{"id": n + 1, "branchID": BRANCH_ID, "typeId": t, "x": x, "y": y, "color": c}
            for n, (t, x, y, c) in enumerate(HOME_TILES)]


def tips_setting():
    return {"id": 1, "branchId": BRANCH_ID, "companyId": COMPANY_ID, "tipsThreshold": 10.0,
            "isTipBeforeTax": True, "isTipAfterOrderDiscount": False,
            "tip1Perc": 15.0, "tip2Perc": 18.0, "tip3Perc": 20.0, "tip4Perc": 25.0,
            "tip1Amt": 1.0, "tip2Amt": 2.0, "tip3Amt": 3.0, "tip4Amt": 5.0, "creditCardTipRate": 0.0,
            "serviceChargeCondition": 0, "serviceChargePercentage": 0.0,
            "gratutityCondition": 8, "gratutityPercentage": 18.0,
            "paymentAdjustmentType": 2, "ccSurchargeDisplayName": "Card Surcharge",
            "cashDiscountDisplayName": "Cash Discount", "ccSurchargeValue": 3.0, "ccSurchargeFlag": 0,
            "cashDiscountValue": 3.0, "cashDiscountFlag": 0, "ccSurchargeDisplayOnly": False,
            "branchIds": [BRANCH_ID], "specificTipSuggestionList": [],
            "defaultTipPercIndex": 2, "defaultTipAmtIndex": 2}


def named_rate(key, rid, name, rate, rate_type, index):
    return {"id": rid, "companyId": COMPANY_ID, "branchId": BRANCH_ID, "name": name, "rate": rate,
            "rateType": rate_type, "index": index,
            "orderTypes": [{key: rid, "orderTypeId": t} for t in ALL_ORDER_TYPE_IDS], "paymentTypes": []}


def surcharges():
    return [named_rate("surchargeSettingId", "sc-1", "Large Party 18%", 18.0, 1, 0),
            named_rate("surchargeSettingId", "sc-2", "Packaging Fee", 0.5, 2, 1),
            named_rate("surchargeSettingId", "sc-3", "Delivery Fee", 4.99, 2, 2)]


def discounts():
    return [named_rate("discountSettingId", "dc-1", "10% Off", 10.0, 1, 0),
            named_rate("discountSettingId", "dc-2", "Senior 15%", 15.0, 1, 1),
            named_rate("discountSettingId", "dc-3", "$5 Off", 5.0, 2, 2),
            named_rate("discountSettingId", "dc-4", "Manager Comp 50%", 50.0, 1, 3)]


def suggestion(sid, is_discount):
    return {"iD2": sid, "branchID": BRANCH_ID, "companyID": COMPANY_ID, "amt1": 1.0, "amt2": 2.0, "amt3": 5.0,
            "amt4": 10.0, "amt5": 20.0, "perc1": 5.0, "perc2": 10.0, "perc3": 15.0, "perc4": 20.0,
            "perc5": 50.0 if is_discount else 25.0, "isDiscount": is_discount}


# --- printing ---------------------------------------------------------------------------------

PRINTERS = [
    # id, name, virtual receipt, prints kitchen tickets itself, languages, address
    ("demo-receipt", "Front Counter Receipt", "vr-sales", False, [EN], "127.0.0.21"),
    ("demo-kitchen", "Kitchen", "vr-kitchen", True, [EN, ZH], "127.0.0.22"),
    ("demo-bar", "Bar", "vr-kitchen", True, [EN], "127.0.0.23"),
    ("demo-packer", "Packing Station", "vr-packer", True, [EN], "127.0.0.24"),
]


def printers():
    return [{"id": pid, "branchID": BRANCH_ID, "name": name, "virtualReceiptID": vr, "copies": 1,
             "selfOrderPrinter": pid == "demo-receipt", "printToLocal": local,
             "languages": [{"printerID": pid, "languageID": lang, "orderIndex": n} for n, lang in enumerate(langs)],
             "orderTypes": [{"printerID": pid, "orderTypeID": t} for t in ALL_ORDER_TYPE_IDS]}
            for pid, name, vr, local, langs, _ip in PRINTERS]


def printer_addresses():
    return [{"id": pid, "ip": ip, "height": None, "width": None, "beep": 1 if local else 0, "commandSet": "tspl"}
            for pid, _name, _vr, local, _langs, ip in PRINTERS]


def virtual_receipts():
    # The front counter's layout prints the close-out report too.
    rows = [("vr-sales", "Sales Receipt", 1, {"salesReceiptID": "sr-1", "closeOutReportID": "co-1"}),
            ("vr-kitchen", "Kitchen Ticket", 2, {"kitchenReceiptID": "kr-1"}),
            ("vr-closeout", "Close-Out Report", 3, {"closeOutReportID": "co-1"}),
            ("vr-label", "Item Label", 4, {"labelFormatID": "lf-1"}),
            ("vr-packer", "Packer Receipt", 5, {"packerReceiptID": "pr-1"})]
    out = []
    for n, (vid, name, kind, ids) in enumerate(rows):
        record = {"id": vid, "companyID": COMPANY_ID, "name": name}
        for key in ("salesReceiptID", "kitchenReceiptID", "closeOutReportID", "labelFormatID", "packerReceiptID"):
            record[key] = ids.get(key)
        record["receiptTypeID"] = kind
        record["orderIndex"] = n
        out.append(record)
    return out


# Layout font sizes are the receipt lines' point sizes (a 12-point cell is the printer's normal
# font; 14 points and above print double width and height in the ESC/POS text format).
NORMAL_TEXT, LARGE_TEXT = 12, 18


def sales_receipt():
    return {"id": "sr-1", "companyID": COMPANY_ID, "showHeader": True, "headerSpace": 1, "showLogo": False,
            "showStoreInfo": True, "showOrderType": True, "storeInfoSize": NORMAL_TEXT, "showCustomerInfo": True,
            "customerInfoSize": NORMAL_TEXT, "headerText": "Thank you for dining with us!", "showOrderNumber": True,
            "orderNumberSize": LARGE_TEXT, "showTable": True, "tableSize": NORMAL_TEXT, "showNumberOfPpl": True,
            "showOrderTime": True, "orderTimeSize": NORMAL_TEXT, "showCashierInfo": True, "cashierInfoSize": NORMAL_TEXT,
            "showOrder": True, "showOneQty": True, "orderItemSize": NORMAL_TEXT, "showAbbreviate": False,
            "separateModification": True, "modificationSize": NORMAL_TEXT, "dividedLine": True, "splitSameItems": False,
            "showPaymentInfo": True, "subtotalSize": NORMAL_TEXT, "totalAmtSize": LARGE_TEXT, "showPaymentType": True,
            "paymentTypeSize": NORMAL_TEXT, "showPaymentStatus": True, "paymentStatusSize": NORMAL_TEXT, "showFooter": True,
            "showBarcode": False, "showTips": True, "unpaidShowTips": True, "orderRemark": True,
            "orderRemarkSize": NORMAL_TEXT, "footerTextSize": NORMAL_TEXT, "unpaidFooterTextSize": NORMAL_TEXT,
            "footerText": "Please come again", "unpaidFooterText": "Suggested gratuity shown below",
            "footerSpace": 2, "unpaidFooterSpace": 2, "showModGroupName": False, "showModifier": True,
            "showModifierPrice": True, "showSpecialRequest": True, "showComboModifier": True,
            "showComboModifierPrice": True, "showComboSpecialRequest": True, "unpaidShowBarcode": False,
            "showSurchargePaymentInfo": True, "paidShowSurchargePaymentInfo": True, "barcodeOrderTypeList": []}


def kitchen_receipt():
    return {"id": "kr-1", "companyID": COMPANY_ID, "showHeader": True, "headerSpace": 1, "customerName": True,
            "customerPhoneNumber": False, "showOrderNumber": True, "orderNumberSize": LARGE_TEXT, "showOrderType": True,
            "orderTypeSize": LARGE_TEXT, "showNumberOfPpl": True, "showTable": True, "showOrderTime": True,
            "orderTimeSize": NORMAL_TEXT, "showCashierInfo": True, "cashierInfoSize": NORMAL_TEXT, "showOneQty": True,
            "showOneQtyForSubItem": False, "showAbbreviate": False, "orderItemSize": LARGE_TEXT, "dividedLine": True,
            "footerSpace": 2, "cutOneByOne": False, "separateModification": True, "modificationSize": NORMAL_TEXT,
            "splitSameItems": False, "showPrice": False, "orderRemark": True, "orderRemarkSize": NORMAL_TEXT}


def packer_receipt():
    return {"id": "pr-1", "companyID": COMPANY_ID, "showHeader": True, "headerSpace": 1, "showLogo": False,
            "showStoreInfo": True, "storeInfoSize": NORMAL_TEXT, "showCustomerInfo": True, "customerInfoSize": NORMAL_TEXT,
            "headerText": "Packing list", "showOrderNumber": True, "orderNumberSize": LARGE_TEXT, "showOrderTime": True,
            "orderTimeSize": NORMAL_TEXT, "showCashierInfo": True, "cashierInfoSize": NORMAL_TEXT, "showOrder": True,
            "orderRemark": True, "orderRemarkSize": NORMAL_TEXT, "showOneQty": True, "orderItemSize": NORMAL_TEXT,
            "showAbbreviate": False, "showModGroupName": False, "separateModification": True,
            "modificationSize": NORMAL_TEXT, "dividedLine": True, "splitSameItems": False, "showPaymentInfo": True,
            "showPaymentType": True, "paymentTypeSize": NORMAL_TEXT, "subtotalSize": NORMAL_TEXT, "totalAmtSize": NORMAL_TEXT,
            "showPaymentStatus": True, "paymentStatusSize": NORMAL_TEXT, "footerTextSize": NORMAL_TEXT,
            "footerText": "Check your bag before you go", "footerSpace": 2, "showTips": False,
            "showComboModifier": True, "showComboModifierPrice": False, "showComboSpecialRequest": True,
            "showBarcode": False, "printQRCodeUnpaidOrder": False, "showSurchargePaymentInfo": True,
            "barcodeOrderTypeList": []}


def label_format():
    return {"id": "lf-1", "companyId": COMPANY_ID, "showHeader": True, "orderNumberSize": 1, "showLogo": False,
            "showOrderTime": True, "orderTimeSize": 1, "showNumberOfOrder": True, "dividedLine": True,
            "showBody": True, "itemAbbreviate": False, "languageLayout": False, "showPrice": False,
            "modifierAbbreviate": False, "separateModifier": True, "showOrderType": True, "customerInfo": True,
            "showItemNotes": True}


CLOSE_OUT_FLAGS = [
    "showHeader", "showTimeOfActions", "branchAddress", "branchPhone", "closeOutSummary", "salesBreakdown",
    "sales", "paymentSummary", "cashPayment", "creditCardPayment", "creditCardSale", "creditCardBank",
    "loyalty", "otherPayments", "prepaid", "giftCardSales", "certificateSales", "loyaltyReloads",
    "salesSummary", "foodSales", "salesCategory", "surcharge", "orderSummary", "bar", "barBreakdown",
    "pickUp", "pickUpBreakdown", "delivery", "deliveryBreakdown", "togo", "togoBreakdown", "dineIn",
    "dineInBreakdown", "otherDetails", "deletedDishBreakdown", "discount", "unpaidOrder",
    "voidOrderBreakdown", "payout", "tipSummary", "creditCardTips", "celebrationCakes", "taxSummary",
    "taxInfo", "averageSales", "review",
]


def close_out_setting():
    record = {"id": "co-1", "companyID": COMPANY_ID}
    for flag in CLOSE_OUT_FLAGS:
        record[flag] = flag not in ("celebrationCakes", "loyalty", "loyaltyReloads")
    return record


# --- tenders, order types, floor --------------------------------------------------------------

def payment_types():
    return [{"companyID": COMPANY_ID, "paymentTypeID": t, "isEnabled": t in ENABLED_PAYMENT_TYPES}
            for t in range(1, 13)]


def tender_buttons():
    return [{"branchID": BRANCH_ID, "companyID": COMPANY_ID, "name": name, "icon": None, "unicode": glyph,
             "typeID": type_id, "index": n}
            for n, (name, type_id, glyph) in enumerate(TENDER_BUTTONS)]


def custom_tenders():
    return [{"name": "Company Check", "icon": None, "unicode": "e908", "index": 0},
            {"name": "Delivery App", "icon": None, "unicode": "e909", "index": 1}]


def order_types():
    return [{"companyID": COMPANY_ID, "orderTypeID": tid, "isEnabled": True,
             "orderType": {"id": tid, "name": name, "color": color}}
            for tid, name, color in ORDER_TYPES]


TABLE_TYPES = [("tt-2", "Two-Top"), ("tt-4", "Four-Top"), ("tt-6", "Booth"), ("tt-bar", "Bar Stool")]

# section id, name, floor type, colour, tables (name, table type, seats, x, y, width, height)
FLOOR = [
    ("fs-main", "Main Dining", "dinein", "#ECEFF1",
     [("T1", "tt-2", 2, 40, 40, 80, 80), ("T2", "tt-2", 2, 160, 40, 80, 80), ("T3", "tt-4", 4, 280, 40, 120, 80),
      ("T4", "tt-4", 4, 440, 40, 120, 80), ("T5", "tt-4", 4, 40, 200, 120, 80),
      ("T6", "tt-4", 4, 200, 200, 120, 80), ("B1", "tt-6", 6, 40, 360, 160, 90),
      ("B2", "tt-6", 6, 240, 360, 160, 90)]),
    ("fs-patio", "Patio", "dinein", "#E8F5E9",
     [("P1", "tt-2", 2, 40, 40, 80, 80), ("P2", "tt-2", 2, 160, 40, 80, 80),
      ("P3", "tt-4", 4, 280, 40, 120, 80), ("P4", "tt-4", 4, 440, 40, 120, 80)]),
    ("fs-bar", "Bar", "bar", "#EDE7F6",
     [("S%d" % n, "tt-bar", 1, 40 + 70 * (n - 1), 60, 50, 50) for n in range(1, 9)]),
]


def table_types():
    return [{"id": tid, "companyId": COMPANY_ID, "branchId": BRANCH_ID, "name": name} for tid, name in TABLE_TYPES]


def floor_sections():
    types = {t["id"]: t for t in table_types()}
    out = []
    for n, (sid, name, floor_type, color, tables) in enumerate(FLOOR):
        table_list = []
        for index, (tname, ttype, seats, x, y, width, height) in enumerate(tables):
            table_list.append({"id": "%s-%s" % (sid, tname.lower()), "name": tname, "sectionId": sid,
                               "tableTypeId": ttype, "sectionObjectId": index + 1, "width": width,
                               "height": height, "x": x, "y": y, "rotation": 0, "color": "#FFFFFF",
                               "tableStatus": "available", "seats": seats, "guests": 0,
                               "tableType": types[ttype], "orderList": [], "floorType": floor_type})
        decorations = []
        if sid == "fs-main":
            decorations.append({"id": "dec-host", "name": "Host Stand", "sectionId": sid, "sectionObjectId": 100,
                                "width": 100, "height": 40, "x": 600, "y": 400, "rotation": 0,
                                "color": "#B0BEC5"})
        out.append({"id": sid, "companyId": COMPANY_ID, "branchId": BRANCH_ID, "name": name, "width": 800,
                    "height": 500, "orderIndex": n, "color": color, "floorType": floor_type,
                    "tableList": table_list, "decorationList": decorations})
    return out


# --- the payload ------------------------------------------------------------------------------

def company():
    return {"id": COMPANY_ID, "companyName": COMPANY_NAME, "headquarter": "Springfield",
            "street": "100 Sample Street", "city": "Springfield", "state": "NY", "country": "US",
            "zip": "10001", "website": "https://demo.invalid", "fName": "Morgan", "lName": "Lee",
            "email": "hello@demo.invalid", "phone": "(555) 010-0100", "fax": None, "imageID": None}


def branch():
    return {"id": BRANCH_ID, "companyID": COMPANY_ID, "name": BRANCH_NAME, "street": "100 Sample Street",
            "city": "Springfield", "state": "NY", "country": "US", "zip": "10001",
            "website": "https://demo.invalid", "email": "hello@demo.invalid", "phone": "(555) 010-0100",
            "fax": None, "imageID": None, "status": 1, "isParent": False, "isDeleted": False,
            "doAutoCloseout": False, "isThisBranch": True, "adImages": []}


def payload():
    return {
        "menus": menus(),
        "menuCategories": menu_categories(),
        "menuItems": menu_items(),
        "modificationGroups": modifier_groups(),
        "variantGroups": variant_groups(),
        "salesCategories": [owned({"id": sid, "name": name, "isDeleted": False}) for sid, name in SALES_CATEGORIES],
        "specialRequestPrefixes": special_request_prefixes(),
        "staffTypes": staff_types(),
        "staffs": staffs(),
        "shifts": [],
        "compositions": [],
        "inventoryItems": [],
        "posDisplaySetting": display_setting(),
        "posOtherSetting": other_setting(),
        "posHomeSetting": home_settings(),
        "posDeliverySetting": {"branchID": BRANCH_ID, "defaultPickupPrepTime": 20, "defaultDeliveryPrepTime": 45,
                               "defaultDeliveryFee": 4.99},
        "tipsSetting": tips_setting(),
        "printerSetting": {"branchID": BRANCH_ID, "printerNumSlip": True, "reqGiftCardSignature": False,
                           "autoSalesReceipt": False, "ccInSalesReceipt": True, "ccInCustomerSalesReceipt": True,
                           "ccInMerchantSalesReceipt": True, "ccReceiptPrintAction": 0},
        "selfOrderSetting": {"companyID": COMPANY_ID, "imageID": None, "showStayToGo": True, "enableRewards": False,
                             "acceptCashPmt": True, "acceptCitconPmt": False, "receiptAfterPay": True,
                             "kioskADImagesList": [], "receiptOptions": [{"receiptOption": 0}],
                             "printUnpaidReceiptOnFail": True, "directSendKitchen": True,
                             "displayCustomerName": True, "tableTrackerMode": False},
        "tableOrderSetting": {"enabled": False, "id": "tos-1"},
        "pickupScreenSetting": {"usePickupScreen": False},
        "surchargeSetting": surcharges(),
        "discountSetting": discounts(),
        "clockInOutSettings": {"id": "att-1", "clockInWithoutShift": True, "printReportAtClockOut": False,
                               "autoClockOut": False, "gracePeriod": 10, "threshold": 30},
        "virtualReceipts": virtual_receipts(),
        "salesReceipt": [sales_receipt()],
        "packerReceipt": [packer_receipt()],
        "kitchenReceipt": [kitchen_receipt()],
        "labelFormat": [label_format()],
        "closeOutReportSetting": [close_out_setting()],
        "voidReasons": [{"id": n + 1, "name": name, "isDeleted": False, "default": n == 0}
                        for n, name in enumerate(["Customer changed mind", "Wrong order entered",
                                                  "Kitchen error", "Long wait", "Test order"])],
        "payoutCategories": [{"branchId": BRANCH_ID, "companyId": COMPANY_ID, "id": n + 1, "isDeleted": False,
                              "name": name, "isSystemRequired": n == 0, "isTips": tips}
                             for n, (name, tips) in enumerate([("Supplies", False), ("Tips Payout", True),
                                                               ("Petty Cash", False), ("Delivery Driver", False)])],
        "paymentTypes": payment_types(),
        "paymentTypesBranch": tender_buttons(),
        "paymentTypesCustom": custom_tenders(),
        "orderTypes": order_types(),
        "images": images(),
        "company": company(),
        "branches": [branch()],
        "promotions": [],
        "taxes": [{"id": SALES_TAX_ID, "taxSectionId": 1, "name": "Sales Tax", "description": "State and city sales tax",
                   "taxNumber": "DEMO-TAX-0001", "branchId": BRANCH_ID, "companyId": COMPANY_ID, "rate": 8.875,
                   "isParent": False, "isEnabled": True, "orderIndex": 0, "inclusiveTax": False,
                   "excludedOrderTypes": []}],
        "taxSection": {"id": 1, "serviceTaxPerc": 0.0},
        "printers": printers(),
        "shiftSlots": [{"id": n + 1, "isParent": False, "branchId": BRANCH_ID, "companyId": COMPANY_ID,
                        "name": name, "start": start, "end": end, "orderIndex": n}
                       for n, (name, start, end) in enumerate([
                           ("Breakfast", "2024-01-01T07:00:00.000", "2024-01-01T11:00:00.000"),
                           ("Lunch", "2024-01-01T11:00:00.000", "2024-01-01T15:00:00.000"),
                           ("Dinner", "2024-01-01T17:00:00.000", "2024-01-01T22:00:00.000")])],
        "certificates": [{"id": 1, "companyID": COMPANY_ID, "name": "$25 Gift Certificate", "price": 25.0},
                         {"id": 2, "companyID": COMPANY_ID, "name": "$50 Gift Certificate", "price": 50.0}],
        "floorSections": floor_sections(),
        "floorSectionTableTypes": table_types(),
        "surchargeSuggestionSettingSurcharge": suggestion(1, False),
        "surchargeSuggestionSettingDiscount": suggestion(2, True),
        "brelmOnlineOrderSettings": {"autoPrintSalesReceipts": False, "autoPrintReceipt": False},
        "deliverectSetting": None,
        "onlineOrderSettings": {"autoPrintReceipt": False},
        "posBarTabSetting": {"enableBarTabPreAuthorization": False, "defaultTabName": "Bar Tab",
                             "initailPreAuthorization": "fixed", "initailPreAuthorizationFixAmount": 50.0,
                             "incrementalAuthTrigger": "excess", "incrementalAuthTriggerFixAmount": 25.0,
                             "incrementalAuthTriggerBufferAmount": 10.0,
                             "largeTransactionAuthTrigger": "fixed", "largeTransactionAuthFixAmount": 200.0,
                             "largeTransactionAmount": 100.0},
        "isRewardCompany": False,
        "isOnlineOrderBranch": False,
        "googleMapKey": None,
        "deleteItemReasons": [{"id": 100 + n, "name": name, "isDeleted": False, "default": n == 0}
                              for n, name in enumerate(["Entered by mistake", "Out of stock", "Customer request"])],
        "membershipPriceSetting": None,
    }


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "demo_data", "demo_data.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    document = {"data": payload(), "printerAddresses": printer_addresses()}
    with open(path, "w", encoding="utf-8") as out:
        json.dump(document, out, ensure_ascii=False, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
