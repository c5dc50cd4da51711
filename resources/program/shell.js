["plasmashell", "gnome-shell", "xfdesktop", "nautilus", "dolphin", "thunar", "nemo", "pcmanfm"]
