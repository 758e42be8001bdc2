#!/usr/bin/env bash
# The tray on a panel that shows a StatusNotifierItem's menu itself: the real
# xfce4-panel with its notification-area plugin, which reads the item's menu
# over D-Bus and never calls ContextMenu. The icon shows, a left click on it
# restores the game window, a right press shows the panel's menu of our
# 还原 / 退出, and both items work.
# Usage: xfce_tray_test.sh path/to/velnariquorleth
set -u
program=${1:?usage: xfce_tray_test.sh VELNARIQUORLETH}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"
e2e_private_network "$@"
source "$here/game_road.sh"
e2e_require curl dbus-daemon gdbus xfce4-panel
E2E_ICEWM_PREFERENCES="TaskBarEnableSystemTray=0"  # the panel is the only tray
e2e_start_desktop || exit 1
e2e_start_session_bus || exit 1
e2e_start_own_site || exit 1
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"

# A panel along the top holding only the notification area.
mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
cat >"$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
# The panel reads that file through its settings daemon, which a bus that
# starts no service does not start for it.
xfconfd=$(dpkg -L xfconf 2>/dev/null | grep '/xfconfd$' | head -n1)
[ -x "$xfconfd" ] || e2e_skip "xfconfd is not installed (xfce4-panel depends on it)"
"$xfconfd" >"$e2e_tmp/xfconfd.log" 2>&1 &
e2e_pids+=($!)
xfconf_ready() { gdbus call --session --dest org.xfce.Xfconf --object-path /org/xfce/Xfconf \
  --method org.xfce.Xfconf.ListChannels >/dev/null 2>&1; }
wait_until 30 xfconf_ready || { echo "FAILED: xfconfd did not start"; cat "$e2e_tmp/xfconfd.log"; exit 1; }
xfce4-panel >"$e2e_tmp/xfce4-panel.log" 2>&1 &
e2e_pids+=($!)
watcher_get() {  # watcher_get PROPERTY
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher "$1" 2>/dev/null
}
panel_hosts_items() { watcher_get IsStatusNotifierHostRegistered | grep -q true; }
wait_until 60 panel_hosts_items || { echo "FAILED: xfce4-panel shows no items"; cat "$e2e_tmp/xfce4-panel.log"; exit 1; }

start_launcher "$program" || exit 1
wait_until 60 login_page_shown || { echo "FAILED: no login page"; exit 1; }
check "first visit" visit player 1 || exit 1
hidden() { ! e2e_viewable "$game" && ! e2e_in_client_list "$game"; }
shown() { e2e_viewable "$game" && ! e2e_iconic "$game"; }
ours_registered() { watcher_get RegisteredStatusNotifierItems | grep -q "org.kde.StatusNotifierItem-$launcher_pid-"; }

# The panel's notification area: the plugin's window inside the panel's
# (sets ICON_X ICON_Y, its centre). The icon is drawn there: more than the
# panel's one colour.
find_panel_icon() {
  local line w h ax ay
  line=$(xwininfo -root -tree | grep -A4 '"xfce4-panel": ("xfce4-panel"' | grep '"wrapper-2.0": ("wrapper-2.0"' | head -n1)
  [ -n "$line" ] || return 1
  read -r w h ax ay < <(sed -E 's/.* ([0-9]+)x([0-9]+)[+-][0-9]+[+-][0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2 \3 \4/' <<<"$line")
  ICON_X=$((ax + w / 2)) ICON_Y=$((ay + h / 2))
  (($(e2e_colours "$ax" "$ay" "$w" "$h" | wc -l) > 8))
}
# The panel's menu: a window of its plugin's, below the panel (sets PMENU_X
# PMENU_Y PMENU_W PMENU_H).
find_panel_menu() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^wrapper-2.0$' 2>/dev/null); do
    e2e_geometry "$id" 2>/dev/null || continue
    ((WIDTH > 40 && HEIGHT > 30 && Y >= 25)) || continue
    PMENU_X=$X PMENU_Y=$Y PMENU_W=$WIDTH PMENU_H=$HEIGHT
    return 0
  done
  return 1
}
no_panel_menu() { ! find_panel_menu; }
# Two rows: 还原 above, 退出 below; no text of ours is dark-on-light elsewhere.
choose_in_panel_menu() {  # first|second
  local y=$((PMENU_Y + PMENU_H / 4))
  [ "$1" = second ] && y=$((PMENU_Y + PMENU_H * 3 / 4))
  xdotool mousemove $((PMENU_X + PMENU_W / 2)) "$y" sleep 0.2 click 1
  wait_until 10 no_panel_menu
}
to_tray() {
  click_title_button 112
  wait_until 10 hidden && wait_until 10 ours_registered && wait_until 10 find_panel_icon
}

# ---- The icon, and a left click on it.
check "to-tray: the window hides and the panel shows our icon" to_tray
e2e_screenshot "$artifacts/xfce-tray-icon.png"
xdotool mousemove "$ICON_X" "$ICON_Y" click 1
check "a left click on the icon restores the window" wait_until 10 shown
check "and the item leaves the panel" wait_until 10 eval '! ours_registered'

# ---- The panel's menu: 还原.
check "to-tray again" to_tray
xdotool mousemove "$ICON_X" "$ICON_Y" click 3
check "a right press shows the panel's menu of our items" wait_until 10 find_panel_menu
e2e_screenshot "$artifacts/xfce-tray-menu.png"
check "two items in it (${PMENU_W}x$PMENU_H)" eval '((PMENU_H >= 40 && PMENU_H < 90))'
check "还原 closes the menu" choose_in_panel_menu first
check "and restores the window" wait_until 10 shown

# ---- 退出: answered No, the window stays in the tray; Yes, back to login.
check "to-tray a third time" to_tray
xdotool mousemove "$ICON_X" "$ICON_Y" click 3
wait_until 10 find_panel_menu
check "退出 asks first" choose_in_panel_menu second
check "answered No" answer_box n
check "the window stays in the tray" eval 'hidden && ours_registered'
xdotool mousemove "$ICON_X" "$ICON_Y" click 3
wait_until 10 find_panel_menu
choose_in_panel_menu second
check "answered Yes" answer_box y
check "the launcher comes back" wait_until 10 launcher_back
check "and the icon is gone" wait_until 10 eval '! ours_registered'

e2e_finish
