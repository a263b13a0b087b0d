# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154  # the model is the steps' and the walk's
# The setup soak's invariants, checked after every step against the model of
# scripts/wine-setup-soak-steps.sh; sourced by scripts/wine-setup-soak.sh,
# never run.
#
#   check_invariants                   # 1 with failure ("what") and failure_kind
#   check_prefix_restored              # after the last uninstall: as before
#
# The registry is read live (reg export), since the maker's programs keep
# running and Wine writes its files only once every program has ended.

checks_held=0

# The keys the checks read, exported in one Wine call into $tmp/live as
# "key<TAB>name<TAB>data" lines, key and name in lower case ("(key)" for a
# key's own line), strings unescaped, a REG_MULTI_SZ's strings joined by |.
live_keys=("$own_key" "$uninstall_key" "$run_key" "$runonce_key" "$class_key"
           'HKLM\Software\TORQUA' 'HKLM\Software\ZEL0100'
           'HKCU\Software\Brivanta' 'HKCU\Software\TORQUA' 'HKCU\Software\ZEL0100' 'HKCU\Software\Quellpad'
           "$schemes_key" "$session_key")
read_live() {
    local dir="$tmp/live.d" key i=0
    rm -rf "$dir"
    mkdir -p "$dir"
    for key in "${live_keys[@]}"; do
        i=$((i + 1))
        printf 'reg export "%s" "Z:%s\\%d.reg" /y >nul 2>nul\r\n' "$key" "${dir//\//\\}" $i
    done >"$dir/export.bat"
    run_wine cmd /c "Z:${dir//\//\\}\\export.bat" >/dev/null 2>&1
    perl -MEncode -e '
        binmode STDOUT, ":encoding(UTF-8)";
        for my $file (sort glob "$ARGV[0]/*.reg") {
            open(my $in, "<:raw", $file) or next;
            local $/;
            my $text = decode("UTF-16", <$in>);
            $text =~ s/\r//g;
            $text =~ s/\\\n\s*//g;
            my $key = "";
            for (split /\n/, $text) {
                if (/^\[(.*)\]$/) {
                    $key = lc $1;
                    $key =~ s/^hkey_local_machine/hklm/;
                    $key =~ s/^hkey_current_user/hkcu/;
                    print "$key\t(key)\t\n";
                } elsif (/^(@|"((?:[^"\\]|\\.)*)")=(.*)$/) {
                    my ($name, $data) = ($1 eq "@" ? "@" : $2, $3);
                    $name =~ s/\\(.)/$1/g;
                    if ($data =~ /^"(.*)"$/) {
                        ($data = $1) =~ s/\\(.)/$1/g;
                    } elsif ($data =~ /^hex\(7\):(.*)$/) {
                        my $bytes = pack("C*", map { hex } split /,/, $1);
                        $data = join "|", grep { length } split /\0/, decode("UTF-16LE", $bytes);
                    }
                    print "$key\t", lc $name, "\t$data\n";
                }
            }
        }' "$dir" >"$tmp/live"
}
live_value() {  # KEY NAME (@ the default): the data, empty when missing
    key="${1,,}" name="${2,,}" awk -F'\t' 'BEGIN { k = ENVIRON["key"]; n = ENVIRON["name"] }
        $1 == k && $2 == n { print $3; exit }' "$tmp/live"
}
live_key() { key="${1,,}" awk -F'\t' 'BEGIN { k = ENVIRON["key"] } $1 == k { found = 1; exit } END { exit !found }' "$tmp/live"; }
live_names() {  # KEY: its value names, one a line
    key="${1,,}" awk -F'\t' 'BEGIN { k = ENVIRON["key"] } $1 == k && $2 != "(key)" { print $2 }' "$tmp/live"
}
dword_of() { case $1 in dword:*) echo $((16#${1#dword:})) ;; *) echo "$1" ;; esac; }
scheme_exists() { read_live; live_key "$schemes_key\\$1"; }  # GUID

# ---- what is checked ----------------------------------------------------------------

violation() {  # KIND WHAT
    failure_kind=$1 failure="$1: $2"
    return 1
}
held_check() { checks_held=$((checks_held + 1)); }

check_invariants() {
    failure="" failure_kind=""
    read_live
    check_status && check_maker && check_shared && check_listing && check_settings
}

# A run that exits 0 did all it said (the checks after it); one that could
# not replace or remove a file in use exits 3010 (194 here).
check_status() {
    [ "$step_judged" = 1 ] && [ "$step_status" != - ] || return 0
    case " $step_expected " in
        *" $step_status "*) held_check ;;
        *) violation status "the run exited $step_status, not $step_expected$([ "$held" = 1 ] && echo " ($held_what's file in use)")" ;;
    esac
}

check_maker() {
    local class part
    class="$(live_value "$class_key\\InprocServer32" @)"
    if [ "$maker_class" = 1 ] && [ "$class" != "$maker_class_file" ]; then
        violation maker "the maker's display class is '$class', not $maker_class_file"
        return
    fi
    for part in TORQUA ZEL0100; do
        if [ "$maker_keys" = 1 ] && [ "$(live_value "HKLM\\Software\\$part" InstallDir)" != "$maker_dir" ]; then
            violation maker "the maker's key HKLM\\Software\\$part lost its InstallDir"
            return
        elif [ "$maker_keys" = 0 ] && live_key "HKLM\\Software\\$part"; then
            violation maker "HKLM\\Software\\$part is there though the maker has none"
            return
        fi
    done
    if [ "$(cd "$(unix_of "$maker_dir")" && sha1sum ./* 2>/dev/null | LC_ALL=C sort)" != "$maker_sum" ]; then
        violation maker "the maker's files in $maker_dir changed"
        return
    fi
    [ "$maker_power" = 1 ] && ! maker_running power && { violation maker "the maker's power manager was ended"; return; }
    [ "$maker_color" = 1 ] && ! maker_running color && { violation maker "the maker's colour engine was ended"; return; }
    held_check
}

check_shared() {
    if [ "$(cd "$(unix_of "$folder_shared")" && sha1sum ./* 2>/dev/null | grep -vE ' \./quellpad(ctl|-uninstall|-hotkey|-color|-power|-display-service)?\.(exe|dll)(\.new)?$' | LC_ALL=C sort)" != "$shared_sum" ]; then
        violation shared "another program's files in $folder_shared are not as they were: $(cd "$(unix_of "$folder_shared")" && ls | tr '\n' ' ')"
        return
    fi
    held_check
}

# Our companions: the file of each, and its Start-up entry ("" none).
companion_file() {
    case $1 in
        hotkey) echo quellpad-hotkey.exe ;; display) echo quellpad-display-service.dll ;;
        color) echo quellpad-color.exe ;; power) echo quellpad-power.exe ;;
    esac
}
companion_entry() {
    case $1 in
        hotkey) echo "Quellpad hot-key service" ;; color) echo "Quellpad colour engine" ;;
        power) echo "Quellpad power manager" ;;
    esac
}
start_menu() { echo "$(unix_of 'C:\ProgramData')/Microsoft/Windows/Start Menu/Programs/Quellpad"; }
# Folders of ours, other than the install's, that hold our programs.
orphans() {  # FOLDER (Windows), or "" for none
    local name dir
    for name in pf other unicode shared; do
        dir="$(folder_of $name)"
        [ "$dir" = "$1" ] && continue
        dir="$(unix_of "$dir")"
        ls "$dir"/quellpad.exe "$dir"/quellpadctl.exe "$dir"/quellpad-uninstall.exe 2>/dev/null
    done
}

# Exactly one install listed, every entry the setup made pointing into its
# folder, whose files are there; nothing of ours where nothing is installed.
check_listing() {
    [ "$waiting" = 0 ] || { held_check; return 0; }  # until the restart
    case $state in
        ok) check_installed_entries ;;
        none) check_nothing_installed ;;
        *) held_check ;;  # history, or the folder deleted by hand
    esac
}

check_installed_entries() {
    local unix want value name companion file components stray
    unix="$(unix_of "$folder")"
    for file in quellpad.exe quellpadctl.exe quellpad-uninstall.exe; do
        [ -f "$unix/$file" ] || { violation listing "$folder lacks $file"; return; }
    done
    [ "$(live_value "$uninstall_key" UninstallString)" = "\"$folder\\quellpad-uninstall.exe\"" ] ||
        { violation listing "the Add/Remove entry's uninstaller is '$(live_value "$uninstall_key" UninstallString)', not in $folder"; return; }
    [ "$(live_value "$uninstall_key" InstallLocation)" = "$folder" ] ||
        { violation listing "the Add/Remove entry's InstallLocation is '$(live_value "$uninstall_key" InstallLocation)', not $folder"; return; }
    [ "$(live_value "$own_key" InstallDir)" = "$folder" ] ||
        { violation listing "HKLM\\Software\\Quellpad InstallDir is '$(live_value "$own_key" InstallDir)', not $folder"; return; }
    [ "$(live_value "$run_key" Quellpad)" = "\"$folder\\quellpad.exe\"" ] ||
        { violation listing "the panel's Start-up entry is '$(live_value "$run_key" Quellpad)'"; return; }
    components="$(live_value "$own_key" Components)"
    want=" quellpad "
    for companion in ${components//,/ }; do
        file="$(companion_file "$companion")"
        [ -n "$file" ] || { violation listing "Components names '$companion'"; return; }
        [ -f "$unix/$file" ] || { violation listing "Components names $companion, but $folder lacks $file"; return; }
        name="$(companion_entry "$companion")"
        if [ -n "$name" ]; then
            want+="${name,,} "
            value="$(live_value "$run_key" "$name")"
            [ "$value" = "\"$folder\\$file\"" ] ||
                { violation listing "the Start-up entry \"$name\" is '$value', not $folder\\$file"; return; }
        fi
    done
    # No other Start-up entry of ours: one for a companion not chosen, or
    # pointing elsewhere.
    while read -r -d $'\n' name; do
        case $name in quellpad*) case $want in *" $name "*) ;; *) stray=$name ;; esac ;; esac
    done < <(live_names "$run_key")
    [ -z "${stray:-}" ] || { violation listing "a Start-up entry \"$stray\" beside the chosen companions ($components)"; return; }
    value="$(live_value "$class_key\\InprocServer32" @)"
    if [ -n "$value" ] && [ "$value" != "$maker_class_file" ]; then
        [ "$value" = "$folder\\quellpad-display-service.dll" ] && [ -f "$unix/quellpad-display-service.dll" ] ||
            { violation listing "the display class names '$value', not a file of $folder"; return; }
    fi
    if [ "${class_ours:-0}" = 1 ] && [ "$value" != "$folder\\quellpad-display-service.dll" ]; then
        violation listing "the display service was installed where no one else's class is, but the class names '$value'"
        return
    fi
    for name in $(live_names "$own_key\\CreatedPowerSchemes"); do
        live_key "$schemes_key\\${name//[\{\}]/}" ||
            { violation listing "the recorded scheme $name is not there"; return; }
    done
    [ -f "$(start_menu)/Quellpad.lnk" ] || { violation listing "no Start-menu entry"; return; }
    stray="$(orphans "$folder")"
    [ -z "$stray" ] || { violation listing "our programs outside $folder: $(echo $stray)"; return; }
    held_check
}

check_nothing_installed() {
    local name value guid
    live_key "$uninstall_key" && { violation listing "nothing installed, but the Add/Remove entry is there"; return; }
    live_key "$own_key" && { violation listing "nothing installed, but HKLM\\Software\\Quellpad is there"; return; }
    for name in $(live_names "$run_key" | grep '^quellpad'); do
        violation listing "nothing installed, but the Start-up entry \"$name\" is there"
        return
    done
    live_names "$runonce_key" | grep -q '^quellpad' && { violation listing "nothing installed, but a RunOnce entry of ours is there"; return; }
    value="$(live_value "$class_key\\InprocServer32" @)"
    [ -z "$value" ] || [ "$value" = "$maker_class_file" ] ||
        { violation listing "nothing installed, but the display class names '$value'"; return; }
    if [ "$schemes_makers" = 0 ]; then
        for guid in "${our_schemes[@]}"; do
            live_key "$schemes_key\\$guid" && { violation listing "nothing installed, but the power scheme $guid is there"; return; }
        done
    fi
    guid="$(live_value "$schemes_key" ActivePowerScheme)"
    case " ${our_schemes[*]} " in
        *" ${guid,,} "*) live_key "$schemes_key\\${guid,,}" || { violation listing "the active scheme is $guid, deleted"; return; } ;;
    esac
    [ -e "$(start_menu)" ] && { violation listing "nothing installed, but the Start-menu folder is there"; return; }
    value="$(orphans "")"
    [ -z "$value" ] || { violation listing "nothing installed, but our programs are there: $(echo $value)"; return; }
    held_check
}

# The user's settings survive every step but an uninstall asked to remove
# them; after the maker's programs came, went or the machine restarted
# (they keep them as they like) or after the previous release's own run,
# they are taken as found.
setting_now() {  # disp|tint|step|brightness|active
    local value
    case $1 in
        disp) dword_of "$(live_value 'HKCU\Software\Brivanta' LastDispMode)" ;;
        tint) dword_of "$(live_value 'HKCU\Software\ZEL0100' TINTARO_MODE)" ;;
        step) dword_of "$(live_value 'HKCU\Software\TORQUA' CurrentStep)" ;;
        brightness)
            # The installing account's own value decides for it where there is one.
            value="$(live_value 'HKCU\Software\Brivanta' UseWindowsBrightness)"
            [ -n "$value" ] || value="$(live_value "$own_key" UseWindowsBrightness)"
            dword_of "$value" ;;
        active) value="$(live_value "$schemes_key" ActivePowerScheme)"; echo "${value,,}" ;;
    esac
}
check_settings() {
    local which expected now
    if [ "$step_judged" = 0 ] || [ "$rebaseline" = 1 ]; then
        for which in disp tint step; do eval "setting_$which=\$(setting_now $which)"; done
        [ "$state" = ok ] || [ "$state" = previous ] && brightness="$(setting_now brightness)"
        return 0
    fi
    for which in disp tint step; do
        eval "expected=\$setting_$which"
        now="$(setting_now $which)"
        [ "$now" = "$expected" ] ||
            { violation settings "the user's $which setting is '$now', not '$expected'"; return; }
    done
    if [ "$state" = ok ]; then
        # The choice is machine-wide: the installing account's copy, which
        # the previous release wrote, decides nothing else.
        local machine user
        machine="$(dword_of "$(live_value "$own_key" UseWindowsBrightness)")"
        user="$(dword_of "$(live_value 'HKCU\Software\Brivanta' UseWindowsBrightness)")"
        [ -n "$brightness" ] || brightness=$machine
        if [ "$machine" != "$brightness" ] || { [ -n "$user" ] && [ "$user" != "$brightness" ]; }; then
            violation settings "brightness through Windows is '$machine' for every user and '$user' for the installing account, not '$brightness'"
            return
        fi
        if [ -n "$active" ] && [ "$(setting_now active)" != "$active" ]; then
            violation settings "the active power scheme is $(setting_now active), not $active"
            return
        fi
    fi
    held_check
}

# After the last uninstall (settings removed): the prefix's registry and
# files as before the first install, but for what the maker and the user
# keep, which the walk takes away first, the uninstaller's copy in the
# temporary folder and what Wine records of the screen of a desktop of its
# own (where a held panel ran).
check_prefix_restored() {
    if same_as before '/Temp/~nsu|Enum\\\\DISPLAY\\\\'; then
        held_check
    else
        violation final "after the last uninstall the prefix differs from before the first install (above)"
    fi
}
