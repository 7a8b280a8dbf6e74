import { useId, useState } from 'preact/hooks';
import { inicial, type AbaConta, type Perfil } from '../../core';
import { Abas, PainelAba, type Aba } from '../../kit/Abas';
import { Aparencia } from './Aparencia';
import { Pagamentos } from './Pagamentos';
import { Seguranca } from './Seguranca';
import './conta.css';

const ABAS: readonly Aba<AbaConta>[] = [
  { id: 'pagamentos', rotulo: 'Pagamentos' },
  { id: 'aparencia', rotulo: 'Aparência' },
  { id: 'seguranca', rotulo: 'Segurança' },
];

interface Props {
  perfil: Perfil;
  /** The route's tab, chosen first; "Pagamentos" without one. */
  aba?: AbaConta | undefined;
  /** The root's sign-out ("Sair deste computador"). */
  sair: () => void;
}

/** "Minha conta": what belongs to the person rather than to a bot. */
export function TelaConta({ perfil, aba, sair }: Props) {
  const [atual, setAtual] = useState<AbaConta>(aba ?? 'pagamentos');
  const base = useId();
  return (
    <div class="tela-conta" data-guia="conta">
      <header class="conta-cabeca">
        {perfil.avatar_url ? (
          <img class="avatar avatar-conta" src={perfil.avatar_url} alt="" />
        ) : (
          <span class="avatar avatar-inicial avatar-conta" aria-hidden="true">
            {inicial(perfil.username)}
          </span>
        )}
        <div class="conta-quem">
          <h1 class="conta-nome">{perfil.username}</h1>
          <p class="conta-email">
            {perfil.email ?? 'sem e-mail'}
            {perfil.discord_id ? ' · Discord vinculado' : ''}
          </p>
        </div>
      </header>
      <Abas
        abas={ABAS}
        atual={atual}
        aoEscolher={setAtual}
        rotulo="Seção da conta"
        base={base}
        guia="abas-conta"
      />
      <PainelAba base={base} id={atual}>
        {atual === 'pagamentos' ? <Pagamentos /> : null}
        {atual === 'aparencia' ? <Aparencia /> : null}
        {atual === 'seguranca' ? <Seguranca sair={sair} /> : null}
      </PainelAba>
    </div>
  );
}
