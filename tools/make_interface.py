#!/usr/bin/env python3
"""Writes the menu scene (assets/scenes/menu.json) and the level interface template
(assets/templates/LevelInterface.json).

Both are laid out with anchors and offsets (see docs/interface.md) twice: for a screen held
sideways (a 1280 x 720 reference) and, where the element must move, for one held upright (a
720 x 1280 reference, the UiRect's "portrait" placement). Fixed-size elements are pinned to an
edge, a corner or the centre of their panel. Every button is at least MIN_BUTTON reference
pixels both ways and every text at least MIN_TEXT tall: on the smallest phones a reference
pixel is half a CSS pixel, so buttons stay thumb-sized (48 CSS px) and text legible (12 CSS px).
The game loads the JSON files, not this script; run it again after changing the layout here.

The menu holds the ten panels the menu controller switches between, the coming-soon notice of
the thirteenth level, the privacy dialog the main menu opens, the Settings panel, the menu
crocodile and the camera that swings round it. The level interface has the same Settings panel,
opened from its pause panel; its rows are the table SETTING_ROWS. Progress is shown with lock covers: the cover over level j + 1 of a mode
is the one its level j hides once won (the cover over the level 13 button goes with level 12),
and the cover over a mode's button is the one the last level of the mode before it hides. A
covered mode button shows its locked variant, which only previews the skin; the red mode's
completion uncovers the champion's badge.

    python3 tools/make_interface.py          # rewrites both files in place
    python3 tools/make_interface.py --check  # exits 1 if a file differs from what it would write
"""

import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
MENU_FILE = ROOT / "assets" / "scenes" / "menu.json"
HUD_FILE = ROOT / "assets" / "templates" / "LevelInterface.json"

MODES = ["Brown", "Blue", "Black", "Green", "Red"]
SKIN_COLOURS = ["#7a5230", "#2f6fb5", "#2b2b2b", "#3f8f3a", "#b8332b"]
PROMOTED = [("Icon1", "Marsh"), ("Icon2", "Delta"), ("Icon3", "Reef"), ("Icon4", "Dune"),
            ("promoicon", "Lagoon")]

# Colours of the interface.
BACKDROP = "#06281ce6"
DIM = "#000000a0"
CARD = "#0b3d2ef2"
GOLD = "#ffd54a"
GO = "#2e9e4f"
CALM = "#1f6f8b"
WARN = "#b03a2e"
COVER = "#1b1b1b"
TEXT_DARK = "#1d3b2a"

MENU = "MenuController"

# How the stick answers a thumb (ui/Joystick.h): the share of its reach that does nothing, the
# blend of a cube into its turn, and how long a turn takes to build up to the rate pushed for.
STICK_DEAD_ZONE = 0.12
STICK_TURN_CURVE = 0.6
STICK_TURN_RAMP = 0.15

# Smallest button side and text line height, in reference pixels.
MIN_BUTTON = 100
MIN_TEXT = 24

# The Settings panel, one row per setting: the settings key, the row's caption, the captions of
# the key's values 0, 1, ... and a line under the caption, or None. Value 0 must be the game as
# it plays without the setting: a key the player never changed is absent and reads 0. A tap on
# a row steps its key to the next value, wrapping round. One line here adds a row to the menu's
# Settings and the pause panel's alike, laid out for both holds.
SETTING_ROWS = [
    ("MusicOff", "Music", ["On", "Off"], None),
    ("EffectsOff", "Sound effects", ["On", "Off"], None),
    ("VibrationOff", "Vibration", ["On", "Off"], None),
    ("LeftHanded", "Left-handed", ["Off", "On"], "Stick right, Nitro left"),
    ("ReduceShake", "Reduce camera shake", ["Off", "On"], None),
    ("SteeringMode", "Steering", ["Turn", "Point"], "Point: swim where you push"),
    ("GhostOff", "Ghost of your best", ["On", "Off"], None),
    ("Quality", "Quality", ["Auto", "High", "Low"], "Low: smoother, less sharp"),
]


def darker(colour):
    """The colour at half its brightness: a locked mode's button."""
    channels = [int(colour[i:i + 2], 16) // 2 for i in (1, 3, 5)]
    return "#" + "".join(f"{c:02x}" for c in channels)


# Layout helpers. Anchors are fractions of the parent (0, 0 lower left); positions and sizes are
# reference pixels, y up.
def placement(anchor, size, pos=(0, 0)):
    w, h = size
    x, y = pos
    return {"anchorMin": list(anchor), "anchorMax": list(anchor),
            "offsetMin": [tidy(x - w / 2), tidy(y - h / 2)], "offsetMax": [tidy(x + w / 2), tidy(y + h / 2)]}


def pinned(anchor, size, pos=(0, 0), upright=None):
    """A fixed-size rectangle whose centre sits `pos` away from the anchor point; `upright`,
    (anchor, size, pos) on the upright reference screen, when it sits elsewhere there."""
    rect = {"type": "UiRect", **placement(anchor, size, pos)}
    if upright:
        rect["portrait"] = placement(*upright)
    return rect


def tidy(number):
    """Whole numbers without a decimal point."""
    return int(number) if float(number).is_integer() else number


def stretched(inset=0):
    """The parent's rectangle, shrunk by `inset` on every side."""
    return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "offsetMin": [inset, inset], "offsetMax": [-inset, -inset]}


def call(obj, component, method):
    return {"object": obj, "component": component, "method": method}


def menu_call(method):
    return call(MENU, "MainMenu", method)


def label(name, text, rect, size=36, colour=None, **extra):
    assert size >= MIN_TEXT, f"{name}: text under {MIN_TEXT} reference pixels is unreadable on a phone"
    fields = {"type": "Label", "text": text, "fontSize": size}
    if colour:
        fields["colour"] = colour
    fields.update(extra)
    return {"name": name, "components": [rect, fields]}


def sprite(name, rect, colour, blocks=True, children=None):
    fields = {"type": "Sprite", "colour": colour}
    if not blocks:
        fields["blocksTouches"] = False
    obj = {"name": name, "components": [rect, fields]}
    if children:
        obj["children"] = children
    return obj


# Keys that press a button as a tap would (docs/interface.md): going back, pausing and resuming.
BACK_KEYS = ["Escape", "PadEast"]
PAUSE_KEYS = ["Escape", "P", "PadStart"]
NITRO_KEYS = ["Space", "LeftShift", "RightShift", "PadSouth"]


def button(name, caption, rect, on_click, colour=GO, size=36, keys=None, shows_state=False):
    for placed in (rect, rect.get("portrait")):
        if placed:
            w = placed["offsetMax"][0] - placed["offsetMin"][0]
            h = placed["offsetMax"][1] - placed["offsetMin"][1]
            assert min(w, h) >= MIN_BUTTON, f"{name}: {w} x {h} is too small for a thumb"
    fields = {"type": "Button", "onClick": on_click}
    if keys:
        fields["keys"] = keys
    if shows_state:
        fields["showsState"] = True
    return {"name": name,
            "components": [rect, {"type": "Sprite", "colour": colour}, fields],
            "children": [label(name + "Caption", caption, stretched(6), size)]}


def panel(name, alpha, children, backdrop=None, extra=None, input_delay=None):
    components = [{"type": "Panel", "alpha": alpha}]
    if input_delay:
        components[0]["inputDelay"] = input_delay
    if backdrop:
        components.append({"type": "Sprite", "colour": backdrop})
    components += extra or []
    return {"name": name, "components": components, "children": children}


def title(name, text, y=-80, colour=GOLD, size=64):
    # Upright, a long title takes two lines.
    return label(name, text, pinned((0.5, 1), (1100, 100), (0, y), ((0.5, 1), (680, 150), (0, -105))),
                 size, colour)


def back_button(name, method, extra_calls=()):
    return button(name, "Back", pinned((0, 0), (200, MIN_BUTTON), (130, 70)),
                  [menu_call(method)] + list(extra_calls), CALM, keys=BACK_KEYS)


# The Settings panel: a card of rows over whatever opened it, its backdrop keeping taps from what
# lies under it; Back (or Escape, or a gamepad's East) closes it. Sideways the rows stand in two
# columns, upright in one.
SETTING_ROW = (520, MIN_BUTTON)
SETTING_UPRIGHT_ROW = (620, MIN_BUTTON)
SETTING_ROW_STEP = 112
SETTING_FIRST_ROW = 140  # the first row's middle, below the card's top edge


def setting_row(key, caption, choices, line, place, upright):
    assert choices, f"{key}: a setting row needs the captions of its values"
    name = key + "Setting"

    def across(y, height):
        # From the row's left edge to the value's column, at `y` from the row's middle.
        return {"type": "UiRect", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5],
                "offsetMin": [24, y - height / 2], "offsetMax": [-140, y + height / 2]}

    children = [label(name + "Caption", caption, across(16 if line else 0, 40), 30, horizontalAlign="Left"),
                label(name + "Value", choices[0], pinned((1, 0.5), (120, 60), (-80, 0)), 34, GOLD,
                      horizontalAlign="Right")]
    if line:
        children.insert(1, label(name + "Line", line, across(-22, 30), 24, horizontalAlign="Left"))
    row = button(name, "", pinned(*place, upright=upright), [call(name, "SettingSwitch", "Next")], CALM)
    # The row's own labels stand in for the button's caption.
    row["children"] = children
    row["components"].append({"type": "SettingSwitch", "key": key, "choices": choices, "ValueLabel": name + "Value"})
    return row


def settings_panel(backdrop):
    count = len(SETTING_ROWS)
    per_column = (count + 1) // 2
    size = (2 * SETTING_ROW[0] + 90, SETTING_FIRST_ROW - 56 + SETTING_ROW_STEP * per_column + 140)
    upright_size = (SETTING_UPRIGHT_ROW[0] + 60, SETTING_FIRST_ROW - 46 + SETTING_ROW_STEP * count + 160)
    assert size[1] <= 720 and upright_size[1] <= 1280, \
        f"{count} setting rows do not fit the reference screens: a third column is needed"
    card = [label("SettingsHeading", "Settings", pinned((0.5, 1), (600, 70), (0, -48), ((0.5, 1), (600, 80), (0, -55))),
                  52, GOLD)]
    for i, (key, caption, choices, line) in enumerate(SETTING_ROWS):
        column, row = divmod(i, per_column)
        x = (-1 if column == 0 else 1) * (SETTING_ROW[0] / 2 + 15)
        place = ((0.5, 1), SETTING_ROW, (x, -SETTING_FIRST_ROW - SETTING_ROW_STEP * row))
        upright = ((0.5, 1), SETTING_UPRIGHT_ROW, (0, -SETTING_FIRST_ROW - 10 - SETTING_ROW_STEP * i))
        card.append(setting_row(key, caption, choices, line, place, upright))
    card.append(button("SettingsBackButton", "Back",
                       pinned((0.5, 0), (260, MIN_BUTTON), (0, 75), ((0.5, 0), (320, 110), (0, 85))),
                       [call("SettingsPanel", "PanelToggle", "Hide")], GO, 36, keys=BACK_KEYS))
    return panel("SettingsPanel", 0, [
        sprite("SettingsCard", pinned((0.5, 0.5), size, upright=((0.5, 0.5), upright_size)), CARD, children=card)],
        backdrop=backdrop, extra=[{"type": "PanelToggle"}])


def open_settings():
    return call("SettingsPanel", "PanelToggle", "Show")


# The menu scene.
def level_cover_name(mode, level):
    return f"{MODES[mode]}Level{level}Cover"


def level_record_name(mode, level):
    return f"{MODES[mode]}Level{level}Record"


def mode_cover_name(mode):
    """The cover that the last level of `mode` hides: over the next mode's button."""
    return f"{MODES[mode + 1]}ModeCover" if mode + 1 < len(MODES) else "ChampionCover"


def main_menu_panel():
    bottom = [("RateButton", "Rate Us", menu_call("Rate")),
              ("MoreButton", "More Games", menu_call("More")),
              ("FollowButton", "Follow Us", menu_call("Facebook")),
              ("PrivacyButton", "Privacy", call(MENU, "gdprdialog", "SHOWDIALOGE"))]
    # Sideways: the title on top, Play in the middle, the other games in a row under it and the
    # four small buttons along the bottom; Settings in the top right corner and, on the desktop,
    # Quit in the top left. Upright: the same from top to bottom, the rows broken in two, the
    # title lowered under the two corner buttons.
    children = [
        label("MainMenuTitle", "Riverbite", pinned((0.5, 1), (700, 110), (0, -85), ((0.5, 1), (680, 120), (0, -205))),
              96, GOLD),
        label("MainMenuSubtitle", "Hunt the river. Feed the crocodile.",
              pinned((0.5, 1), (900, 50), (0, -170), ((0.5, 1), (680, 90), (0, -305))), 32),
        button("PlayButton", "Play", pinned((0.5, 0), (360, 110), (0, 345), ((0.5, 0), (420, 130), (0, 660))),
               [menu_call("Play")], GO, 56),
        button("SettingsButton", "Settings", pinned((1, 1), (190, MIN_BUTTON), (-115, -65)), [open_settings()],
               CALM, 30),
        # Shown only where the program can close itself (the desktop); Escape asks the same.
        button("QuitButton", "Quit", pinned((0, 1), (150, MIN_BUTTON), (95, -65)),
               [call("QuitPanel", "PanelToggle", "Show")], WARN, 30, keys=BACK_KEYS),
    ]
    for i, (name, caption, on_click) in enumerate(bottom):
        row, col = divmod(i, 2)
        children.append(button(name, caption,
                               pinned((0.5, 0), (240, MIN_BUTTON), (-390 + 260 * i, 66),
                                      ((0.5, 0), (330, MIN_BUTTON), (-175 + 350 * col, 186 - 116 * row))),
                               [on_click], CALM, 30))
    children.append(label("PromotedTitle", "Our other games",
                          pinned((0.5, 0), (400, 40), (0, 262), ((0.5, 0), (400, 40), (0, 505))), 26, GOLD))
    for i, (method, caption) in enumerate(PROMOTED):
        row, col = divmod(i, 3)
        upright_x = (-230 + 230 * col) if row == 0 else (-115 + 230 * col)
        children.append(button(f"Promoted{caption}Button", caption,
                               pinned((0.5, 0), (200, MIN_BUTTON), (-440 + 220 * i, 186),
                                      ((0.5, 0), (210, MIN_BUTTON), (upright_x, 430 - 116 * row))),
                               [menu_call(method)], CALM, 28))
    return panel("MainMenuPanel", 0, children)


def modes_panel():
    children = [title("ModesTitle", "Choose Your Crocodile")]
    slots = []
    covers = []
    for mode, name in enumerate(MODES):
        pos = (-480 + 240 * mode, 40)
        # Upright: three on the first row, two on the second.
        row, col = divmod(mode, 3)
        upright = ((-230 + 230 * col) if row == 0 else (-115 + 230 * col), 250 - 230 * row)
        slots.append(button(f"{name}ModeButton", name,
                            pinned((0.5, 0.5), (200, 200), pos, ((0.5, 0.5), (200, 200), upright)),
                            [menu_call(f"{name}ModeButton")], SKIN_COLOURS[mode], 40))
        if mode == 0:
            continue
        # The locked variant lies under the cover: it previews the skin and opens nothing.
        locked = {"name": f"{name}ModeButtonLOCK",
                  "components": [stretched(10), {"type": "Sprite", "colour": darker(SKIN_COLOURS[mode])},
                                 {"type": "Button", "onClick": [menu_call(f"{name}ModeButtonLOCK")]}],
                  "children": [
                      label(f"{name}ModeLockCaption", name, pinned((0.5, 1), (180, 50), (0, -40)), 36),
                      label(f"{name}ModeLockHint", f"Locked: win {MODES[mode - 1]} level 12",
                            pinned((0.5, 0), (176, 100), (0, 60)), 24)]}
        covers.append(sprite(mode_cover_name(mode - 1),
                             pinned((0.5, 0.5), (210, 210), pos, ((0.5, 0.5), (210, 210), upright)), COVER,
                             children=[locked]))
    badge = label("ChampionBadge", "Champion of the river: every crocodile has won all twelve levels!",
                  pinned((0.5, 0.5), (1000, 90), (0, -160), ((0.5, 0.5), (680, 130), (0, -240))), 34, GOLD)
    covers.append(sprite("ChampionCover", pinned((0.5, 0.5), (1010, 100), (0, -160),
                                                 ((0.5, 0.5), (690, 140), (0, -240))), COVER, children=[
        label("ChampionCoverCaption", "Win all twelve Red levels to become the champion",
              stretched(8), 28)]))
    children += slots + [badge] + covers
    children.append(back_button("ModesBackButton", "Modesbackbutton"))
    return panel("ModesSelectionPanel", 0, children)


def level_button_pos(level):
    """Levels 1-5, 6-10 on the first two rows, 11-13 centred on the third."""
    row, col = divmod(level - 1, 5)
    per_row = 5 if row < 2 else 3
    return (-400 + 200 * col + (5 - per_row) * 100, 160 - 150 * row)


def level_button_upright_pos(level):
    """Upright: three to a row, level 13 alone in the middle of the fifth; the tiles larger than
    sideways, where the screen has room for them, so the best runs under the numbers read."""
    row, col = divmod(level - 1, 3)
    per_row = 3 if row < 4 else 1
    return (-225 + 225 * col + (3 - per_row) * 112.5, 330 - 165 * row)


LEVEL_TILE = (170, 120)
LEVEL_UPRIGHT_TILE = (205, 145)
LEVEL_COVER_MARGIN = 6  # a cover stands this far out round its tile


def level_rect(level, cover=False):
    grow = 2 * LEVEL_COVER_MARGIN if cover else 0
    size = (LEVEL_TILE[0] + grow, LEVEL_TILE[1] + grow)
    upright = (LEVEL_UPRIGHT_TILE[0] + grow, LEVEL_UPRIGHT_TILE[1] + grow)
    return pinned((0.5, 0.5), size, level_button_pos(level), ((0.5, 0.5), upright, level_button_upright_pos(level)))


def level_panel(mode):
    name = MODES[mode]
    children = [title(f"{name}LevelsTitle", f"{name} Crocodile: Choose a Level", colour=GOLD)]
    buttons = []
    for level in range(1, 13):
        tile = button(f"{name}Level{level}Button", str(level), level_rect(level),
                      [menu_call(f"BrownLevel{level}")], SKIN_COLOURS[mode], 52)
        # The number on top, the best run under it once the level is won (LevelRecords).
        tile["children"] = [label(f"{name}Level{level}ButtonCaption", str(level),
                                  pinned((0.5, 1), (160, 70), (0, -42), ((0.5, 1), (190, 76), (0, -50))), 52),
                            label(level_record_name(mode, level), "",
                                  pinned((0.5, 0), (164, 38), (0, 24), ((0.5, 0), (195, 40), (0, 30))), 30, GOLD)]
        buttons.append(tile)
    buttons.append(button(f"{name}Level13Button", "13", level_rect(13),
                          [menu_call("Level13Button"), call("CommingSoonPanel", "PanelToggle", "Show")],
                          SKIN_COLOURS[mode], 56))
    # Winning level j uncovers level j + 1 (level 12 uncovers 13); level 1 is always open. A
    # cover says what opens it, and a tap on it says so in full.
    covers = []
    for level in range(2, 14):
        cover = level_cover_name(mode, level)
        covers.append(sprite(cover, level_rect(level, cover=True), COVER, children=[
            label(f"{cover}Caption", str(level), pinned((0.5, 1), (160, 60), (0, -40), ((0.5, 1), (190, 70), (0, -45))),
                  40, "#9a9a9a"),
            label(f"{cover}Hint", f"Win level {level - 1}",
                  pinned((0.5, 0), (164, 36), (0, 28), ((0.5, 0), (195, 40), (0, 34))), 24, "#c8c8c8")]))
        covers[-1]["components"] += [
            {"type": "Button", "onClick": [call(cover, "UnlockHint", "Explain")]},
            {"type": "UnlockHint", "text": f"Win {name} level {level - 1} to unlock level {level}."}]
    children += buttons + covers
    children.append(back_button(f"{name}LevelsBackButton", "LevelSelectionBackButton"))
    return panel(f"{name}LevelSelectionPanelPanel", 0, children)


def column_layout(count):
    """Buttons in a column down the middle of a card, the first on top: each button's placement
    from the card's lower edge, sideways and upright, and the card's size both ways."""
    places = []
    for i in range(count):
        below = count - 1 - i
        places.append((((0.5, 0), (340, MIN_BUTTON), (0, 78 + 112 * below)),
                       ((0.5, 0), (440, 110), (0, 85 + 126 * below))))
    return places, (880, 310 + 112 * count), (680, 520 + 126 * count)


def notice_card(prefix, heading, text, buttons, heading_colour=GOLD, layout=None):
    """A centred card with a heading, a text and buttons; upright, narrower and taller, with the
    heading and the text given room for more lines. The buttons stand in a column unless `layout`
    (as column_layout returns it) says where. A button is (name, caption, handlers, colour) and
    may add the keys that press it."""
    places, size, upright_size = layout or column_layout(len(buttons))
    card = [label(prefix + "Heading", heading,
                  pinned((0.5, 1), (820, 80), (0, -60), ((0.5, 1), (640, 130), (0, -85))), 52, heading_colour),
            label(prefix + "Text", text,
                  pinned((0.5, 1), (780, 170), (0, -185), ((0.5, 1), (640, 300), (0, -320))), 30)]
    for (name, caption, on_click, colour, *keys), (place, upright) in zip(buttons, places):
        card.append(button(name, caption, pinned(*place, upright=upright), on_click, colour, 32,
                           keys=keys[0] if keys else None))
    return sprite(prefix + "Card", pinned((0.5, 0.5), size, upright=((0.5, 0.5), upright_size)),
                  CARD, children=card)


def consent_panel():
    return panel("gdprscene", 0, [notice_card(
        "Consent", "Your Privacy Matters",
        "Riverbite is free because it shows adverts. Our advertising partner may use information "
        "about your device to choose adverts that suit you. Do you agree?",
        [("ConsentAcceptButton", "I Accept", [call(MENU, "CONSENTCALL", "IACCEPT")], GO),
         ("ConsentRejectButton", "Reject", [call(MENU, "CONSENTCALL", "RejectGdpr")], WARN),
         ("ConsentPolicyButton", "Privacy Policy", [call(MENU, "CONSENTCALL", "PRIVACYPOLICY")], CALM)])],
        backdrop=BACKDROP)


def rejection_panel():
    return panel("gdprrejectscene", 0, [notice_card(
        "Rejection", "Are You Sure?",
        "Without your consent the adverts cannot be chosen for you. Would you like to answer the "
        "question again?",
        [("RejectionYesButton", "Yes, Ask Again", [call(MENU, "CONSENTCALL", "yesfromrejectiongdp")], GO),
         ("RejectionNoButton", "No, Continue", [call(MENU, "CONSENTCALL", "nofromrejectiongdp")], CALM)])],
        backdrop=BACKDROP)


def loading_panel():
    return panel("LoadingPanel", 0, [
        label("LoadingLabel", "Loading...", pinned((0.5, 0.5), (800, 100), upright=((0.5, 0.5), (680, 100))), 64,
              GOLD)], backdrop=BACKDROP)


def coming_soon_notice():
    # Not one of the ten menu panels: the level 13 buttons show it next to their handler, and its
    # back button hides it again on the way to the main menu.
    return panel("CommingSoonPanel", 0, [notice_card(
        "CommingSoon", "Level 13 Is Coming Soon!",
        "New hunting grounds are on their way. Come back after the next update.",
        [("CommingSoonBackButton", "Back",
          [menu_call("BackCommingSoonPanelButton"), call("CommingSoonPanel", "PanelToggle", "Hide")], CALM,
          BACK_KEYS)])],
        backdrop=BACKDROP, extra=[{"type": "PanelToggle"}])


def privacy_dialog():
    # Switched off until the main menu's privacy button opens it; both answers close it.
    dialog = sprite("PrivacyDialog", stretched(), DIM, children=[notice_card(
        "PrivacyDialog", "Privacy Settings",
        "May our advertising partner use information about your device to choose the adverts you "
        "see? You can read how we handle your data in our privacy policy.",
        [("PrivacyDialogAcceptButton", "Accept", [call(MENU, "gdprdialog", "IACCEPT")], GO),
         ("PrivacyDialogRejectButton", "Reject", [call(MENU, "gdprdialog", "rejectiongdp")], WARN),
         ("PrivacyDialogPolicyButton", "Privacy Policy", [call(MENU, "gdprdialog", "privacypolicy")], CALM)])])
    dialog["active"] = False
    return dialog


def quit_notice():
    # Not one of the ten menu panels: the main menu's Quit button (and Escape there) shows it.
    return panel("QuitPanel", 0, [notice_card(
        "Quit", "Leave the River?",
        "Your progress and settings are kept. Quit the game?",
        # Stay first: the focus lands on it, so Escape and then Enter keep the game.
        [("QuitStayButton", "Stay", [call("QuitPanel", "PanelToggle", "Hide")], GO, BACK_KEYS),
         ("QuitConfirmButton", "Quit", [call(MENU, "QuitControls", "Quit")], WARN)])],
        backdrop=BACKDROP, extra=[{"type": "PanelToggle"}])


def menu_scene():
    levels = [level_cover_name(mode, level + 1) for mode in range(5) for level in range(1, 13)]
    levels13 = [mode_cover_name(mode) for mode in range(5)]
    controller = {"name": MENU, "components": [
        {"type": "MainMenu", "CrocodileforchangeTexture": "CrocodileSkin",
         "Crocodiletextures": ["croc_brown", "croc_blue", "croc_black", "croc_green", "croc_red"],
         "levels": levels, "levels13": levels13},
        {"type": "CONSENTCALL"},
        {"type": "gdprdialog", "gdprscence": "PrivacyDialog"},
        {"type": "QuitControls", "QuitButton": "QuitButton"},
        {"type": "LevelRecords", "Records": [level_record_name(mode, level) for mode in range(5)
                                             for level in range(1, 13)]}]}
    crocodile = {"name": "MenuCrocodile", "position": [0, 0, 0], "rotation": [0, 150, 0],
                 "components": [{"type": "MeshRenderer", "mesh": "crocodile", "material": "CrocodileSkin"}]}
    camera = {"name": "MenuCamera", "tag": "MainCamera", "position": [4.5, 2.6, 4.5],
              "components": [{"type": "Camera", "fieldOfViewDeg": 50},
                             {"type": "RotateCameraMainMenu", "target": "MenuCrocodile"},
                             {"type": "AudioSource", "clip": "music", "volume": 0.6}]}
    objects = [controller, camera, crocodile, main_menu_panel(), modes_panel()]
    objects += [level_panel(mode) for mode in range(5)]
    objects += [loading_panel(), rejection_panel(), consent_panel(), coming_soon_notice(), privacy_dialog(),
                settings_panel(BACKDROP), quit_notice()]
    return {"about": "The menu scene. Written by tools/make_interface.py.", "objects": objects}


# The level interface.
def gameplay(method):
    return call("InterfaceCamera", "GamePlay", method)


def hud_panel():
    # Sideways the health bar sits in the middle of the top edge; upright there is only room for
    # it between the catch counter and the column of buttons on the right.
    counter = sprite("CatchCounter", pinned((0, 1), (220, 110), (130, -75)), "#06281cb3", blocks=False,
                     children=[label("CatchCounterCaption", "Still to catch", pinned((0.5, 1), (210, 34), (0, -22)), 24),
                               label("EnemyesLabel", "0", pinned((0.5, 0), (210, 66), (0, 38)), 56, GOLD)])
    health = sprite("HealthBarFrame", pinned((0.5, 1), (520, 46), (0, -45), ((0, 1), (320, 46), (400, -45))),
                    "#1a1a1acc", blocks=False,
                    children=[{"name": "HealthBar", "components": [
                                  stretched(5), {"type": "Sprite", "colour": "#d93a2b", "blocksTouches": False,
                                                 "fillDirection": "LeftToRight"}]},
                              label("HealthCaption", "Health", stretched(), 26),
                              # Heard only while health is very low (HealthWarning).
                              {"name": "HeartbeatSound", "components": [
                                  {"type": "AudioSource", "clip": "heartbeat", "loop": True}]}])
    health["components"].append({"type": "HealthWarning", "Bar": "HealthBar", "Heartbeat": "HeartbeatSound"})
    return panel("GamePlayPanel", 1, [
        counter, health, prey_pointer(), catch_feedback(),
        button("PauseButton", "Pause", pinned((1, 1), (120, MIN_BUTTON), (-80, -70)), [gameplay("PauseButton")],
               CALM, 28, keys=PAUSE_KEYS),
        button("SoundOffButton", "Mute", pinned((1, 1), (120, MIN_BUTTON), (-80, -182)), [gameplay("SoundOff")],
               CALM, 28, shows_state=True),
        button("SoundOnButton", "Sound", pinned((1, 1), (120, MIN_BUTTON), (-80, -294)), [gameplay("SoundOn")],
               CALM, 28, shows_state=True),
        button("NitroButton", "Nitro", pinned((1, 0), (190, 190), (-135, 135)), [gameplay("NitrosButton")],
               "#e67e22", 44, keys=NITRO_KEYS)],
        extra=[{"type": "SoundButtons", "MuteButton": "SoundOffButton", "SoundButton": "SoundOnButton"}])


# What a left-handed layout mirrors (HandedLayout): the play panel's controls and the hint.
MIRRORED_FOR_LEFT_HAND = ["Joystick", "NitroButton", "PauseButton", "SoundOffButton", "SoundOnButton",
                          "CatchCounter", "HealthBarFrame", "HintCloud"]


def prey_pointer():
    # Placed by the PreyPointer every frame, at the screen's edge or over the prey; the
    # positions written here are only where they start. It keeps clear of every button and of
    # the stick by itself, and of these readouts while they are shown.
    badge = sprite("PreyMarkerBadge", pinned((0, 0), (112, 52), (640, 360)), "#06281ce6", blocks=False,
                   children=[label("PreyMarkerDistance", "", stretched(4), 30, GOLD)])
    # An arrowhead of three dots: its point and two barbs.
    tip = [sprite("PreyMarkerTip", pinned((0, 0), (22, 22), (640, 308)), GOLD, blocks=False),
           sprite("PreyMarkerTipLeft", pinned((0, 0), (18, 18), (620, 326)), GOLD, blocks=False),
           sprite("PreyMarkerTipRight", pinned((0, 0), (18, 18), (660, 326)), GOLD, blocks=False)]
    marker = {"name": "PreyMarker", "active": False, "children": [badge] + tip}
    return {"name": "PreyPointer", "components": [
        {"type": "PreyPointer", "Crocodile": "Crocodile", "Marker": "PreyMarker",
         "Badge": "PreyMarkerBadge", "Tip": "PreyMarkerTip", "TipLeft": "PreyMarkerTipLeft",
         "TipRight": "PreyMarkerTipRight", "DistanceLabel": "PreyMarkerDistance",
         "keepClearOf": ["CatchCounter", "HealthBarFrame", "HintCloud", "EatingLabel"]}],
        "children": [marker]}


def eating_label():
    # Over the stick during the first rest a player sees after a catch, placed by RestingStick.
    badge = sprite("EatingLabel", pinned((0, 0), (220, 56), (120, 330)), BACKDROP, blocks=False,
                   children=[label("EatingLabelText", "Eating\u2026", stretched(4), 30, GOLD)])
    badge["active"] = False
    return badge


def catch_feedback():
    plus_one = label("CatchPlusOne", "+1", pinned((0, 0), (160, 64), (640, 400)), 52, GOLD)
    plus_one["active"] = False
    return {"name": "CatchFeedback", "components": [
        {"type": "CatchFeedback", "Crocodile": "Crocodile", "MainCamera": "MainCamera",
         "CounterCard": "CatchCounter", "CounterLabel": "EnemyesLabel", "PlusOne": "CatchPlusOne"}],
        "children": [plus_one]}


# The outcome panels' buttons stand where no button of the pause panel or the play panel was, so
# a tap meant for Resume or for anything the play panel showed lands on none of them; and for
# their first moments they take no taps at all. Sideways they stand left and right of the pause
# panel's column, clear of the stick's reach and of the Nitro button; upright, in a row above
# where the column was. Each place is from the card's lower edge, sideways and upright.
OUTCOME_BUTTON = (220, MIN_BUTTON)
OUTCOME_UPRIGHT_BUTTON = (210, MIN_BUTTON)
OUTCOME_PLACES = [(((0.5, 0), OUTCOME_BUTTON, (290, 262)), ((0.5, 0), OUTCOME_UPRIGHT_BUTTON, (220, 550))),
                  (((0.5, 0), OUTCOME_BUTTON, (-290, 262)), ((0.5, 0), OUTCOME_UPRIGHT_BUTTON, (-220, 550))),
                  (((0.5, 0), OUTCOME_BUTTON, (290, 150)), ((0.5, 0), OUTCOME_UPRIGHT_BUTTON, (0, 550))),
                  # The fourth, Watch Replay: under Main Menu sideways; upright over the row, on a
                  # card tall enough to leave the card's text and result above it.
                  (((0.5, 0), OUTCOME_BUTTON, (-290, 150)), ((0.5, 0), (320, MIN_BUTTON), (0, 666)))]
OUTCOME_CARD = (880, 620)
OUTCOME_UPRIGHT_CARD = (680, 1100)
OUTCOME_INPUT_DELAY = 0.4


def outcome_panel(name, heading, text, heading_colour, buttons, outcome=True):
    if not outcome:
        return panel(name, 0, [notice_card(name, heading, text, buttons, heading_colour)], backdrop=DIM)
    return outcome_card_panel(name, heading, text, heading_colour, buttons)


def pause_panel():
    paused = outcome_panel("PausedPanel", "Paused", "The river waits for you.", GOLD, [
        ("PausedResumeButton", "Resume", [gameplay("ResumeButton")], GO, PAUSE_KEYS + ["PadEast"]),
        ("PausedMainMenuButton", "Main Menu", [gameplay("MainmenuButton")], CALM),
        ("PausedRestartButton", "Restart", [gameplay("RestartButton")], WARN)], outcome=False)
    # Settings in the card's top left corner, away from everything the play panel had there and
    # from the outcome panels' buttons, which all stand lower.
    paused["children"][0]["children"].append(
        button("PausedSettingsButton", "Settings", pinned((0, 1), (190, MIN_BUTTON), (120, -65)), [open_settings()],
               CALM, 30))
    return paused


def outcome_card_panel(name, heading, text, heading_colour, buttons):
    card = notice_card(name, heading, text, buttons, heading_colour,
                       (OUTCOME_PLACES, OUTCOME_CARD, OUTCOME_UPRIGHT_CARD))
    return panel(name, 0, [card], backdrop=DIM, input_delay=OUTCOME_INPUT_DELAY)


def find_object(root, name):
    if root.get("name") == name:
        return root
    for child in root.get("children", []):
        found = find_object(child, name)
        if found:
            return found
    return None


def watch_replay_button(obj):
    """Watch Replay asks the game (riverbite/Game.cpp) to play the level's run back; the game
    finds the button by its tag."""
    obj["tag"] = "WatchReplay"
    obj["components"].append({"type": "ReplayButton"})


def replay_banner():
    """Shown over a run being played back, never in play, under the hint banner both ways;
    tagged Replay, so the state hash leaves it out (it is no part of the run it shows)."""
    strip = sprite("ReplayBannerStrip", pinned((0.5, 1), (620, 64), (0, -215), ((0.5, 1), (440, 64), (0, -380))),
                   "#000000a0", blocks=False,
                   children=[label("ReplayBannerText", "Replay — tap to skip", stretched(4), 32, GOLD)])
    banner = panel("ReplayBanner", 0, [strip])
    for obj in (banner, strip, strip["children"][0]):
        obj["tag"] = "Replay"
    return banner


def level_interface():
    # A banner hanging under the health bar, clear of the crocodile and the prey ahead of it.
    # It runs from the counter's card to the buttons, so it takes a little more room to the right.
    # Upright it hangs under the counter, left of the buttons' column, with room for two lines.
    boat_line = label("HintBoatLine", "Ram the boats to reach their passengers!",
                      pinned((0.5, 1), (860, 36), (0, -74), ((0.5, 1), (540, 60), (0, -124))), 26, TEXT_DARK)
    boat_line["active"] = False
    banner = sprite("HintCloud", {"type": "UiRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                  "offsetMin": [-385, -134], "offsetMax": [495, -78],
                                  "portrait": {"anchorMin": [0, 1], "anchorMax": [0, 1],
                                               "offsetMin": [20, -244], "offsetMax": [588, -144]}},
                    "#ffffffe6", blocks=False,
                    children=[label("HintLabel", "",
                                    pinned((0.5, 1), (860, 44), (0, -28), ((0.5, 1), (540, 88), (0, -50))),
                                    26, TEXT_DARK),
                              boat_line])
    banner["components"].append({"type": "HintBanner", "BoatLine": "HintBoatLine"})
    hint = panel("CloudeHintPanel", 0, [banner])
    coming_soon = panel("CommingSoonPanel", 0, [
        label("LevelCommingSoonLabel", "More levels are coming soon!",
              pinned((0.5, 0.5), (900, 100), upright=((0.5, 0.5), (680, 150))), 56, GOLD)],
        backdrop=DIM)
    paused = pause_panel()
    failed = outcome_panel("LaveledFailed", "Level Failed", "Your crocodile went hungry.", "#ff8a7a", [
        ("FailedRestartButton", "Restart", [gameplay("RestartButton")], GO),
        ("FailedMainMenuButton", "Main Menu", [gameplay("MainmenuButton")], CALM, BACK_KEYS)])
    success = outcome_panel("LaveledSuccess", "Level Complete!", "Your crocodile is well fed.", GOLD, [
        ("SuccessNextButton", "Next Level", [gameplay("NextButton")], GO),
        ("SuccessMainMenuButton", "Main Menu", [gameplay("MainmenuButton")], CALM, BACK_KEYS),
        ("SuccessRateButton", "Rate Us", [gameplay("RateButton")], CALM),
        ("SuccessWatchReplayButton", "Watch Replay",
         [call("SuccessWatchReplayButton", "ReplayButton", "WatchReplay")], CALM)])
    watch_replay_button(find_object(success, "SuccessWatchReplayButton"))
    # The time the level took and the health left, under the card's text.
    result = label("LaveledSuccessResult", "",
                   pinned((0.5, 1), (780, 44), (0, -260), ((0.5, 1), (640, 44), (0, -360))), 30, GOLD)
    result["components"].append({"type": "LevelResult", "ResultLabel": "LaveledSuccessResult",
                                 "NewBestLabel": "LaveledSuccessNewBest"})
    success["children"][0]["children"].append(result)
    # Under the heading, when the win betters the best time or health of the mode and level.
    success["children"][0]["children"].append(
        label("LaveledSuccessNewBest", "", pinned((0.5, 1), (600, 44), (0, -128), ((0.5, 1), (600, 44), (0, -200))), 34,
              GOLD))
    # The stick is as big as a thumb on every screen: sized and placed in CSS pixels. A push
    # under a ninth of its reach does nothing, small pushes turn gently and a turn builds up
    # over a moment (docs/interface.md has the curves); in point steering the way is read in
    # the main camera's view.
    joystick = {"name": "Joystick", "components": [
        {"type": "Joystick", "target": "Crocodile", "horizontalSpeed": 120, "verticalSpeed": 5,
         "centreCss": [120, 130], "radiusCss": 70,
         "deadZone": STICK_DEAD_ZONE, "turnCurve": STICK_TURN_CURVE, "turnRampSeconds": STICK_TURN_RAMP,
         "camera": "MainCamera",
         "onPress": call("Crocodile", "Crocodile", "Joystickpressed"),
         "onRelease": call("Crocodile", "Crocodile", "JoystickEnd")},
        {"type": "RestingStick", "EatingLabel": "EatingLabel"}, {"type": "SteeringSetting"}],
        "children": [eating_label()]}
    root = {"name": "InterfaceCamera", "components": [
        {"type": "GamePlay", "CrocodileforchangeTexture": "CrocodileSkin",
         "Crocodiletextures": ["croc_brown", "croc_blue", "croc_black", "croc_green", "croc_red"],
         "CrocodileMainCamera": "MainCamera", "TouchJoyStick": "Joystick", "Die": "Die",
         "Crocodile": "Crocodile", "playerBloodbar": "HealthBar", "EnemyesLabel": "EnemyesLabel",
         "HintLabel": "HintLabel"},
        {"type": "AudioSource", "clip": "music"},
        # A left-handed player has the play interface as in a mirror: the stick on the right and
        # Nitro on the left, and the counter and the buttons' column swapped with them, so no
        # button comes into the stick's reach.
        {"type": "HandedLayout", "Swapped": MIRRORED_FOR_LEFT_HAND}],
        # Drawn in this order: the play panel, the hint over it, the notices and the pause and
        # outcome panels over everything, the Settings the pause panel opens over them, and the
        # joystick on top.
        "children": [hud_panel(), hint, coming_soon, paused, failed, success, replay_banner(), settings_panel(DIM), joystick]}
    return {"about": "The level interface: play panel, hint, pause and outcome panels, joystick. "
                     "Written by tools/make_interface.py.", "object": root}


# Writing: objects nest with indentation, each component sits on one line.
def dump(value, indent=0):
    pad = "  " * indent
    if isinstance(value, dict) and ("objects" in value or "object" in value or "children" in value
                                    or "components" in value and "name" in value):
        lines = []
        for key, item in value.items():
            if key in ("objects", "children"):
                inner = ",\n".join(pad + "    " + dump(child, indent + 2).lstrip() for child in item)
                lines.append(f'{pad}  "{key}": [\n{inner}\n{pad}  ]')
            elif key == "object":
                lines.append(f'{pad}  "{key}": ' + dump(item, indent + 1).lstrip())
            elif key == "components":
                inner = ",\n".join(pad + "    " + compact(c) for c in item)
                lines.append(f'{pad}  "{key}": [\n{inner}\n{pad}  ]')
            else:
                lines.append(f"{pad}  {json.dumps(key)}: {compact(item)}")
        return pad + "{\n" + ",\n".join(lines) + "\n" + pad + "}"
    return pad + compact(value)


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, data in ((MENU_FILE, menu_scene()), (HUD_FILE, level_interface())):
        text = dump(data) + "\n"
        json.loads(text)  # the writer must always give valid JSON
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path)
        else:
            path.write_text(text)
    if stale:
        for path in stale:
            print(f"{path.relative_to(ROOT)} differs from what tools/make_interface.py writes")
        sys.exit(1)


if __name__ == "__main__":
    main()
