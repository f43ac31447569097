// The bridge between the Shell and the Tarvel Focus app, shared by both extension forms. It runs
// inside the compositor: every handler is guarded, nothing here waits on another process, and
// everything it took is given back in disable(). Callers are checked against the one program
// the app's setup named, since any program of the user could otherwise call in.
function ombrelBridge(shell) {
    const {Gio, GLib, Meta, Shell, Main, global, folder} = shell;
    const objectPath = '/org/ombrel/ShellBridge';
    const xml = `<node>
      <interface name="org.ombrel.ShellBridge1">
        <method name="ListWindows">
          <arg type="u" direction="out" name="focused"/>
          <arg type="a(ussssub)" direction="out" name="windows"/>
        </method>
        <method name="SetMinimized">
          <arg type="au" direction="in" name="windows"/>
          <arg type="b" direction="in" name="minimized"/>
        </method>
        <method name="Activate">
          <arg type="u" direction="in" name="window"/>
        </method>
        <signal name="Changed"/>
      </interface>
    </node>`;

    function trustedExecutable() {
        try {
            const [ok, bytes] = GLib.file_get_contents(`${folder}/trusted-executable`);
            return ok ? new TextDecoder().decode(bytes).trim() : '';
        } catch (e) {
            return '';
        }
    }
    const trusted = trustedExecutable();

    function listed(w) {
        const type = w.get_window_type();
        return type === Meta.WindowType.NORMAL || type === Meta.WindowType.DIALOG;
    }
    function windows() {
        return global.get_window_actors().map(a => a.meta_window).filter(w => w && listed(w));
    }
    function text(value) {
        return typeof value === 'string' ? value : '';
    }
    function describe(w) {
        const app = Shell.WindowTracker.get_default().get_window_app(w);
        const id = app ? text(app.get_id()) : '';
        return [w.get_stable_sequence(), id.startsWith('window:') ? '' : id,
            text(w.get_gtk_application_id()) || text(w.get_sandboxed_app_id()),
            text(w.get_wm_class()), text(w.get_title()), Math.max(0, w.get_pid()),
            !!w.minimized];
    }
    function bySequence(sequence) {
        return windows().find(w => w.get_stable_sequence() === sequence) || null;
    }

    // Answers the call once its sender is known to be the trusted program.
    function checked(invocation, answer) {
        const refuse = () => invocation.return_dbus_error(
            'org.freedesktop.DBus.Error.AccessDenied', 'Not the Tarvel Focus app');
        if (trusted === '')
            return refuse();
        Gio.DBus.session.call('org.freedesktop.DBus', '/org/freedesktop/DBus',
            'org.freedesktop.DBus', 'GetConnectionUnixProcessID',
            new GLib.Variant('(s)', [invocation.get_sender()]), new GLib.VariantType('(u)'),
            Gio.DBusCallFlags.NONE, 2000, null, (bus, result) => {
                try {
                    const [pid] = bus.call_finish(result).deepUnpack();
                    if (GLib.file_read_link(`/proc/${pid}/exe`) !== trusted)
                        return refuse();
                    answer();
                } catch (e) {
                    refuse();
                }
            });
    }

    const service = {
        ListWindowsAsync(params, invocation) {
            checked(invocation, () => {
                const focus = global.display.focus_window;
                const focused = focus && listed(focus) ? focus.get_stable_sequence() : 0;
                invocation.return_value(new GLib.Variant('(ua(ussssub))',
                    [focused, windows().map(describe)]));
            });
        },
        SetMinimizedAsync(params, invocation) {
            checked(invocation, () => {
                const [sequences, minimized] = params;
                for (const sequence of sequences) {
                    const w = bySequence(sequence);
                    if (w && minimized && w.can_minimize())
                        w.minimize();
                    else if (w && !minimized)
                        w.unminimize();
                }
                invocation.return_value(null);
            });
        },
        ActivateAsync(params, invocation) {
            checked(invocation, () => {
                const [sequence] = params;
                const w = bySequence(sequence);
                if (w)
                    Main.activateWindow(w);
                invocation.return_value(null);
            });
        },
    };

    let exported = null;
    let handlers = [];
    const changed = () => {
        try {
            if (exported)
                exported.emit_signal('Changed', null);
        } catch (e) {
            logError(e, 'ombrel bridge');
        }
    };
    const watch = (object, signal) => handlers.push([object, object.connect(signal, changed)]);

    return {
        enable() {
            exported = Gio.DBusExportedObject.wrapJSObject(xml, service);
            exported.export(Gio.DBus.session, objectPath);
            watch(global.display, 'notify::focus-window');
            watch(global.display, 'window-created');
            watch(global.window_manager, 'minimize');
            watch(global.window_manager, 'unminimize');
            watch(global.window_manager, 'destroy');
        },
        disable() {
            for (const [object, id] of handlers)
                object.disconnect(id);
            handlers = [];
            if (exported)
                exported.unexport();
            exported = null;
        },
    };
}
